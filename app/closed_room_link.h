// The private channel between the main instance and its closed room: a
// connected Unix socket pair made by the main instance, one end inherited
// by the second instance, which learns its number from the option -h
// ("fd:<n>"). Each message is three 32-bit words (message, wparam, lparam);
// a reader thread hands them to a window as posted window messages, so only
// what comes over this channel reaches the handlers.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Window messages (WM_USER + n) the readers post.
enum ClosedRoomMessage { CR_TO_MAIN = 141, CR_TO_CLOSED_ROOM = 142 };
// wparam of CR_TO_MAIN: the closed room is up, a deal is finished (its
// result is in the closed room's log), a deal was given up (no result), the
// channel was lost (the closed room ended).
enum ClosedRoomReport { CR_UP = 1, CR_DEAL_DONE = 2, CR_DEAL_GIVEN_UP = 3, CR_LOST = 4 };
// wparam of CR_TO_CLOSED_ROOM: quit, play lparam more deals.
enum ClosedRoomOrder { CR_QUIT = 1, CR_MORE_DEALS = 2 };
// The token the main instance keeps as the closed room's "window".
const uintptr_t CLOSED_ROOM_LINK_TOKEN = 1;

// Main instance: starts program with "-c <log number> -h fd:<n>" by
// argument vector; the reader posts CR_TO_MAIN to the window of that serial.
// False when the channel or the process could not be made.
bool start_closed_room_process(const std::string& program, int log_number, uint64_t window_serial);
// The argument vector used (tests).
std::vector<std::string> closed_room_arguments(const std::string& program, int log_number, int fd);
// Sends an order; false when no closed room is linked.
bool send_closed_room_order(int wparam, long lparam);
// Process id of the running closed room (0 none).
long get_closed_room_pid();

// Closed-room instance: takes over the inherited end named by the endpoint
// ("fd:<n>", a connected Unix stream socket and nothing else); the reader
// posts CR_TO_CLOSED_ROOM to the window of that serial.
bool connect_main_instance(const char* endpoint, uint64_t window_serial);
bool report_to_main(int wparam, long lparam);

// Ends the channel of either side and its reader.
void end_closed_room_link();
