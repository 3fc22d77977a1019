// The table moves of an online partnership on the web server: each side
// writes its own actions (deal, dealer, calls, cards, take-backs, claims,
// scores, chat, leaving) and polls for the partner's. The lines of a poll's
// answer are the partner's actions in the two-letter forms of the own line
// protocol; the network client performs them.
#pragma once
#include <string>

// Writes.
int put_server_deal(const char* config, const char* reference, const char* scoring, const char* title,
                    const char* deal, std::string* message);
int put_server_dealer(const char* dealer, const char* vulnerability, std::string* message);
int put_server_start_bidding(const char* calls, std::string* message);
int put_server_bid(int number, const char* call, std::string* message);
int put_server_undo_bid(int seat, std::string* message);
int put_server_start_trick(int trick, std::string* message);
int put_server_undo_trick(int trick, std::string* message);
int put_server_set_claim(int tricks, std::string* message);
int put_server_card(int number, const char* card, std::string* message);
int put_server_score(const char* which, const char* score, std::string* message);
int put_server_chat_text(const char* text, std::string* message);
int put_server_disconnect(std::string* message);

// Polls.
int get_server_deal(int attempt, std::string* message);
int get_server_start_bidding(int attempt, std::string* message);
int run_get_server_data(const char* command, int attempt, std::string* message);
int get_server_bid(int attempt, int number, std::string* message);
int get_server_start_trick(int attempt, int trick, std::string* message);
int get_server_card(int attempt, int number, std::string* message);

// Mode 0 performs the data lines, mode 1 reads only the undo line.
int process_server_data(const char* text, int mode, std::string* message);

