/*
 * Builds both ends of the link on wx's IPC classes. Server and client use the same Conversation,
 * which turns wx's callbacks into calls of its own copy of the handlers. The server holds its
 * conversations in a set and the client holds a single pointer. When the other side disconnects,
 * the gone_ callback takes the conversation out of its holder before it deletes itself; when this
 * side closes, the holder lets go first and then calls Close. Start and Connect both find the
 * socket through socket_path and fail when it returns an empty path.
 */
#include "platform/local_link.h"

#include <dirent.h>
#include <errno.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <wx/ipc.h>
#include <wx/socket.h>

#include <cstdio>
#include <cstdlib>
#include <set>

namespace owl {

namespace {

const char* const LINK_FOLDER = "zbridge-link";

// Maps a service name to a socket directly inside the link folder, which is created on the way if
// needed. A name with a slash could point outside that folder, so it is refused with an empty
// path.
std::string socket_path(const std::string& service) {
  std::string folder = local_link_folder();
  if (folder.empty() || service.empty() || service.find('/') != std::string::npos) return "";
  return folder + "/" + service;
}

// One conversation, on either side.
class Conversation : public wxConnection {
 public:
  Conversation(const LocalLinkHandlers& handlers, std::function<void(Conversation*)> gone)
      : handlers_(handlers), gone_(std::move(gone)) {}

  bool OnExecute(const wxString&, const void* data, size_t size, wxIPCFormat) override {
    if (handlers_.on_execute) handlers_.on_execute(std::string((const char*)data, size));
    return true;
  }
  const void* OnRequest(const wxString&, const wxString& item, size_t* size, wxIPCFormat) override {
    // The answer is kept in reply_ because the returned pointer must outlive this call. A null
    // return tells wx that there is no data.
    if (!handlers_.on_request || !handlers_.on_request(item.ToStdString(), &reply_)) return nullptr;
    *size = reply_.size();
    return reply_.data();
  }
  bool OnPoke(const wxString&, const wxString& item, const void* data, size_t size, wxIPCFormat) override {
    if (handlers_.on_poke) handlers_.on_poke(item.ToStdString(), std::string((const char*)data, size));
    return true;
  }
  bool OnAdvise(const wxString&, const wxString& item, const void* data, size_t size, wxIPCFormat) override {
    if (handlers_.on_advise) handlers_.on_advise(item.ToStdString(), std::string((const char*)data, size));
    return true;
  }
  bool OnStartAdvise(const wxString&, const wxString& item) override {
    advised_.insert(item.ToStdString());
    return true;
  }
  // The order matters: the handler is copied out first because the delete destroys handlers_, and
  // gone_ runs before the delete so that the holder keeps no dangling pointer. The handler runs
  // last and finds the conversation already removed.
  bool OnDisconnect() override {
    std::function<void()> handler = handlers_.on_disconnect;
    gone_(this);
    delete this;
    if (handler) handler();
    return true;
  }
  bool IsAdvised(const std::string& item) const { return advised_.count(item) != 0; }
  void SetTimeoutMs(int ms) {
    // The socket's timeout is in whole seconds, so the value is rounded up: 1001 ms gives 2000 /
    // 1000 = 2. Anything up to 1000 ms, zero and negative values included, gives 1.
    if (m_sock) m_sock->SetTimeout(ms <= 1000 ? 1 : (ms + 999) / 1000);
  }
  // Ends the conversation from this side (no handler runs).
  void Close() {
    // gone_ is not called here, so the caller must have dropped its own pointer beforehand, as
    // Stop and LocalLinkClient::Disconnect do. The object does not exist after this call.
    Disconnect();
    delete this;
  }

 private:
  LocalLinkHandlers handlers_;
  std::function<void(Conversation*)> gone_;
  std::string reply_;
  std::set<std::string> advised_;
};

class Service : public wxServer {
 public:
  explicit Service(LocalLinkServer::Impl* impl) : impl_(impl) {}
  wxConnectionBase* OnAcceptConnection(const wxString& topic) override;

 private:
  LocalLinkServer::Impl* impl_;
};

class Client : public wxClient {
 public:
  explicit Client(LocalLinkClient::Impl* impl) : impl_(impl) {}
  wxConnectionBase* OnMakeConnection() override;

 private:
  LocalLinkClient::Impl* impl_;
};

// Sockets in the folder that nobody listens on any more: left by programs
// that were killed.
void remove_stale_sockets(const std::string& folder) {
  DIR* dir = opendir(folder.c_str());
  if (!dir) return;
  while (dirent* entry = readdir(dir)) {
    std::string path = folder + "/" + entry->d_name;
    struct stat st;
    // lstat does not follow symbolic links, so a link to a socket is skipped, as are "." and "..".
    // A path that does not fit sun_path would be cut short below and probe a different name.
    if (lstat(path.c_str(), &st) != 0 || !S_ISSOCK(st.st_mode) || path.size() >= sizeof(sockaddr_un::sun_path))
      continue;
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0) break;
    sockaddr_un addr = {};
    addr.sun_family = AF_UNIX;
    snprintf(addr.sun_path, sizeof addr.sun_path, "%s", path.c_str());
    // Only a refused connection shows that nobody listens; after any other error the file stays. A
    // running service just sees a connection that closes at once.
    if (connect(fd, (sockaddr*)&addr, sizeof addr) != 0 && errno == ECONNREFUSED) unlink(path.c_str());
    close(fd);
  }
  closedir(dir);
}

}  // namespace

std::string local_link_folder() {
  std::string base;
  const char* runtime = getenv("XDG_RUNTIME_DIR");
  // A runtime folder that is unset, empty or not private is passed over in favour of the
  // configuration folder.
  if (runtime && *runtime && is_private_folder(runtime)) {
    base = runtime;
  } else {
    const char* config = getenv("XDG_CONFIG_HOME");
    const char* home = getenv("HOME");
    if (config && *config) base = config;
    else if (home && *home) base = std::string(home) + "/.config";
    else return "";
    mkdir(base.c_str(), 0700);
  }
  std::string folder = base + "/" + LINK_FOLDER;
  // The result is ignored because the folder usually exists already. The check below decides, and
  // it also rejects an existing folder with the wrong owner or mode.
  mkdir(folder.c_str(), 0700);
  return is_private_folder(folder) ? folder : "";
}

bool is_private_folder(const std::string& folder) {
  struct stat st;
  if (lstat(folder.c_str(), &st) != 0) return false;
  // The mask 077 covers the rights of group and others: mode 0700 passes, while 0750 leaves 050
  // and fails. A symbolic link to a directory fails too, since lstat reports the link itself.
  return S_ISDIR(st.st_mode) && st.st_uid == geteuid() && (st.st_mode & 077) == 0;
}

struct LocalLinkServer::Impl {
  LocalLinkHandlers handlers;
  std::unique_ptr<Service> service;
  std::set<Conversation*> conversations;
};

wxConnectionBase* Service::OnAcceptConnection(const wxString& topic) {
  // Returning null refuses the client; without an on_connect handler every topic is accepted.
  if (impl_->handlers.on_connect && !impl_->handlers.on_connect(topic.ToStdString())) return nullptr;
  LocalLinkServer::Impl* impl = impl_;
  Conversation* c = new Conversation(impl->handlers, [impl](Conversation* gone) { impl->conversations.erase(gone); });
  impl->conversations.insert(c);
  return c;
}

LocalLinkServer::LocalLinkServer() : impl_(new Impl) {}
LocalLinkServer::~LocalLinkServer() { Stop(); }

bool LocalLinkServer::Start(const std::string& service, const LocalLinkHandlers& handlers) {
  Stop();
  std::string path = socket_path(service);
  if (path.empty()) return false;
  remove_stale_sockets(local_link_folder());
  impl_->handlers = handlers;
  impl_->service.reset(new Service(impl_.get()));
  if (!impl_->service->Create(wxString::FromUTF8(path.c_str()))) {
    // IsRunning only looks at this pointer, so it must be null again after a failed Create.
    impl_->service.reset();
    return false;
  }
  return true;
}

void LocalLinkServer::Stop() {
  std::set<Conversation*> open;
  // The set is emptied before the conversations are closed, since Close does not remove them from
  // it. The listening service goes last.
  open.swap(impl_->conversations);
  for (Conversation* c : open) c->Close();
  impl_->service.reset();
}

bool LocalLinkServer::IsRunning() const { return impl_->service != nullptr; }

void LocalLinkServer::Advise(const std::string& item, const std::string& data) {
  for (Conversation* c : impl_->conversations)
    if (c->IsAdvised(item)) c->Advise(wxString::FromUTF8(item.c_str()), data.data(), data.size(), wxIPC_PRIVATE);
}

struct LocalLinkClient::Impl {
  LocalLinkHandlers handlers;
  Conversation* conversation = nullptr;
};

wxConnectionBase* Client::OnMakeConnection() {
  LocalLinkClient::Impl* impl = impl_;
  // wx calls this from within MakeConnection, so the pointer is already set before the outcome is
  // known. Connect has to clear it when the attempt fails.
  impl->conversation = new Conversation(impl->handlers, [impl](Conversation*) { impl->conversation = nullptr; });
  return impl->conversation;
}

LocalLinkClient::LocalLinkClient() : impl_(new Impl) {}
LocalLinkClient::~LocalLinkClient() { Disconnect(); }

bool LocalLinkClient::Connect(const std::string& service, const std::string& topic,
                              const LocalLinkHandlers& handlers) {
  Disconnect();
  std::string path = socket_path(service);
  if (path.empty()) return false;
  impl_->handlers = handlers;
  Client dialer(impl_.get());
  // wx takes a service name that contains a slash as the path of a Unix-domain socket, so the host
  // name plays no part.
  wxConnectionBase* made = dialer.MakeConnection("localhost", wxString::FromUTF8(path.c_str()),
                                                 wxString::FromUTF8(topic.c_str()));
  if (!made) {
    // A refused connection leaves the unused conversation behind.
    delete impl_->conversation;
    impl_->conversation = nullptr;
    return false;
  }
  return true;
}

void LocalLinkClient::Disconnect() {
  Conversation* c = impl_->conversation;
  impl_->conversation = nullptr;
  if (c) c->Close();
}

bool LocalLinkClient::IsConnected() const { return impl_->conversation != nullptr; }

bool LocalLinkClient::Execute(const std::string& data) {
  return impl_->conversation && impl_->conversation->Execute(data.data(), data.size(), wxIPC_PRIVATE);
}

bool LocalLinkClient::Poke(const std::string& item, const std::string& data) {
  return impl_->conversation &&
         impl_->conversation->Poke(wxString::FromUTF8(item.c_str()), data.data(), data.size(), wxIPC_PRIVATE);
}

bool LocalLinkClient::Request(const std::string& item, std::string* reply, int timeout_ms) {
  Conversation* c = impl_->conversation;
  if (!c) return false;
  // The timeout is set on the conversation's socket and stays in force after this request.
  c->SetTimeoutMs(timeout_ms);
  size_t size = 0;
  const void* data = c->Request(wxString::FromUTF8(item.c_str()), &size, wxIPC_PRIVATE);
  if (!data) return false;
  if (reply) reply->assign((const char*)data, size);
  return true;
}

bool LocalLinkClient::StartAdvise(const std::string& item) {
  return impl_->conversation && impl_->conversation->StartAdvise(wxString::FromUTF8(item.c_str()));
}

}  // namespace owl
