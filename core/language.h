// Language names and words of the game core used by the window code.
#pragma once

// Folder name of the user's language: "ENG", "DEU", "FRA", "ITA", "DAN", "POL".
const char* get_language_folder();
// The strain's word in the user's language (static buffer).
const char* get_strain_name(int strain);
// The suit led in the current trick, 255 before its first card.
int get_lead_suit();
