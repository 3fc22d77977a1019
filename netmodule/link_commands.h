// The module's side of the link to the bridge program: executing its
// commands, answering its requests, and sending it notifications over the
// channel that the link service installs.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// The conversation towards the bridge program's own service.
struct MainChannel {
  bool (*is_connected)();
  bool (*connect)();  // opens it when it is not open
  bool (*send)(const std::string& message);
  void (*disconnect)();
};
// Installs the channel (nullptr: none) and makes the log's status lines go
// to the bridge program through it.
void set_main_channel(const MainChannel* channel);
bool dde_connect_main_program();
bool is_main_program_connected();
// Notification to the bridge program; nothing without a conversation.
void dde_send_to_main(uint32_t id, uint32_t wp, uint32_t lp1, uint32_t lp2, const char* payload);

// A message from the bridge program (at most its first 1152 bytes are read).
void dde_execute_command(const char* data, size_t size);
// "EXIT" and "GET_STATE": fills the five numbers and answers true; other
// items get no data.
bool dde_answer_request(const char* item, uint32_t reply[5]);
// A conversation ended (the bridge program exited or died, or a program
// only looked whether the module runs): peer links stop. When it was the
// last one and the bridge program had given commands, the module ends as
// after "EXIT".
void dde_conversation_ended(bool last_conversation);

// Transport of the last connect or server command: modem or TCP/IP.
bool is_modem_mode();
void set_modem_mode(bool on);

// "EXIT" was asked: the window closes without its question.
bool is_exit_requested();
// Called when "EXIT" arrives (the window posts its close).
void set_exit_handler(void (*handler)());
// Called after each command of the bridge program (the window watches the
// sockets the command opened or closed).
void set_command_done_handler(void (*handler)());
