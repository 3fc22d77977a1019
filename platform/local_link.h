// The local link between two programs of the same user on this machine: a
// named service that clients connect to under a topic, with execute, poke
// and request transactions and advise data, carried over a Unix-domain
// socket in a folder that only the user can enter.
#pragma once
#include <functional>
#include <memory>
#include <string>

namespace owl {

// The folder of the services' sockets: "zbridge-link" under
// $XDG_RUNTIME_DIR, else under the user's configuration folder; made with
// mode 0700 when missing. Empty when it cannot be made or is not private
// (not a directory of this user with no rights for others).
std::string local_link_folder();
bool is_private_folder(const std::string& folder);

// What the other side sends. Unset handlers drop their transactions; a
// request without a handler gets no data.
struct LocalLinkHandlers {
  std::function<bool(const std::string& topic)> on_connect;  // server: accept? (unset: yes)
  std::function<void(const std::string& data)> on_execute;
  std::function<bool(const std::string& item, std::string* reply)> on_request;
  std::function<void(const std::string& item, const std::string& data)> on_poke;
  std::function<void(const std::string& item, const std::string& data)> on_advise;
  std::function<void()> on_disconnect;  // a conversation ended from the other side
};

class LocalLinkServer {
 public:
  LocalLinkServer();
  ~LocalLinkServer();
  // Registers the service; false when the folder is not private or the
  // socket cannot be made. Sockets in the folder that nobody listens on
  // (left by killed programs) are removed first.
  bool Start(const std::string& service, const LocalLinkHandlers& handlers);
  void Stop();
  bool IsRunning() const;
  // Advise data to every conversation that started advising the item.
  void Advise(const std::string& item, const std::string& data);

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

class LocalLinkClient {
 public:
  LocalLinkClient();
  ~LocalLinkClient();
  bool Connect(const std::string& service, const std::string& topic, const LocalLinkHandlers& handlers);
  void Disconnect();
  bool IsConnected() const;
  // Sends without waiting for the other side's handler.
  bool Execute(const std::string& data);
  bool Poke(const std::string& item, const std::string& data);
  // Waits up to timeout_ms for the answer.
  bool Request(const std::string& item, std::string* reply, int timeout_ms);
  bool StartAdvise(const std::string& item);

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace owl
