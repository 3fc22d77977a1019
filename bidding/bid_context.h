// The bid context, the opening and overcall tests and the conventions file,
// as the knowledge and the engine start use them.
#pragma once

// Fills the bid context of the deal (once per deal).
void fill_bid_context();
// Loads the conventions file of the rule folder.
void end_conv();
