/*
 * Fills the game's hook record with the network module's functions. Entries are matched by
 * position alone, so the order must follow the record's fields; two swapped neighbours with the
 * same signature would still compile.
 */
#include "net/local_server.h"
#include "net/net_services.h"

NetworkHooks network_play_hooks() {
  return {is_net_game,         is_online_active,         is_local_net_active, is_bc_active,
          get_net_own_seat,    get_net_player_type,      server_get_player_status,
          bc_has_dummy_cards,  bc_get_dummy_cards,       bc_free_dummy_cards, bc_set_dummy_hand,
          bc_set_dummy_player_type, net_start_bidding, score_to_clients,
          is_net_client_connected, net_next_deal, net_send_new_deal, net_begin_play, net_end_bidding, net_next_card,
          net_trick_closed, net_card_taken_back, net_deal_over, net_send_bid, net_send_card, net_undo_card,
          show_net_wait_for_call, show_net_wait_for_card, close_net_wait_dialog};
}
