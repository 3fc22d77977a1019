#include "net/local_server.h"
#include "net/net_services.h"

NetworkHooks network_play_hooks() {
  return {is_net_game,         is_online_active,         is_local_net_active, is_bc_active,
          get_net_own_seat,    get_net_player_type,      server_get_player_status,
          bc_has_dummy_cards,  bc_get_dummy_cards,       bc_free_dummy_cards, bc_set_dummy_hand,
          bc_set_dummy_player_type, net_start_bidding, score_to_clients};
}
