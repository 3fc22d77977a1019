// The tables a search request carries, read from the card-play engine's
// present state: play parameters, the active view's card probabilities and
// the scores by tricks.
#include "play/play_params.h"
#include "play/play_services.h"
#include "play/strength.h"
#include "play/views.h"
#include "search/search.h"

void fill_search_tables(search_request* req) {
  for (int id = 1; id < SEARCH_PARAMS; id++) req->p_param[id] = get_p_param(id);
  for (int seat = 0; seat < 4; seat++)
    for (int suit = 0; suit < 4; suit++)
      for (int rank = 0; rank < 13; rank++) req->card_prob[seat][suit][rank] = (byte)get_pb_card_prob(seat, suit, rank);
  for (int k = 0; k < 14; k++) req->tricks_score[k] = get_tricks_score(k);
}
