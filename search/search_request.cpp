// Owner of the session's copy of the request, and the entry of one analysis.
#include "search/request_view.h"

#include <cstring>

#include "search/search.h"

namespace {

struct request_part {
  search_request request;
  deal_result_row own_rows[4];
  // A session that was given no request yet knows nothing of the hidden
  // hands: every card 50 %.
  request_part() {
    memset(&request, 0, sizeof request);
    memset(request.card_prob, 50, sizeof request.card_prob);
    memset(own_rows, 0, sizeof own_rows);
  }
};

request_part& part() { return session_part<request_part>(PART_REQUEST); }

}  // namespace

search_request& current_request() { return part().request; }
trick_view* get_trick_view() { return &part().request.view; }
analysis_settings* get_analysis_settings() { return &part().request.settings; }
possible_cards* get_possible_cards() { return &part().request.cards; }

deal_result_row* get_deal_result_row(int deal) {
  request_part& p = part();
  if (!p.request.rows) return &p.own_rows[deal & 3];
  return &p.request.rows[deal];
}

int get_extra_scenario_count(int seat) { return part().request.extra_scenarios[seat & 3]; }
int request_p_param(int id) { return id > 0 && id < SEARCH_PARAMS ? part().request.p_param[id] : 0; }

int request_card_prob(int seat, int suit, int rank) {
  return part().request.card_prob[seat & 3][suit & 3][rank < 0 || rank > 12 ? 0 : rank];
}

int request_tricks_score(int tricks) { return score_of_tricks(part().request.tricks_score, tricks); }

search_answer analyse_request(const search_request& request, search_session& session) {
  search_session_scope scope(session);
  search_request& r = part().request;
  r = request;
  search_answer answer;
  set_search_deadline(r.settings.deadline_ns, r.settings.stop);
  answer.status = r.engine == ENGINE_R ? analyse_trick_r(&r.deal) : analyse_trick_p_q(&r.deal);
  answer.cards = r.cards;
  if (is_search_out_of_time()) {
    // Stopped at the deadline: nothing of the deal counts.
    answer.status = 3;
    answer.cards = request.cards;
    deal_result_row* row = get_deal_result_row(r.settings.deal_index);
    memset(row->slot, 0, sizeof row->slot);
    row->analysed = 0;
  }
  set_search_deadline(0);
  return answer;
}
