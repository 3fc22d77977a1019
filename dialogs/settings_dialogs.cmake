# The settings dialogs: game mode and checks, evaluation choice, lead and
# signal conventions, strength and memory, language, monitor and rule
# selection, prepared actions, and the preferences sheet with its pages.
if(NOT ZB_ENGINES_ONLY)
  set(ZB_SETTINGS_DIALOG_SOURCES
      game_mode_dialog.cpp multiplay_dialog.cpp check_options_dialog.cpp
      eval_dialog.cpp card_list_dialog.cpp lead_conv_dialog.cpp signal_conv_dialog.cpp
      machine_benchmark.cpp strength_dialog.cpp language_dialog.cpp monitor_dialog.cpp
      rule_selection_dialog.cpp prepared_actions.cpp action_list.cpp prepare_dialog.cpp preference_page.cpp pref_mouse_page.cpp pref_bidding_page.cpp
      pref_hands_page.cpp pref_color_page.cpp pref_screen_page.cpp pref_editors_page.cpp
      pref_general_page.cpp preferences_dialog.cpp settings_commands.cpp)
  list(TRANSFORM ZB_SETTINGS_DIALOG_SOURCES PREPEND ${CMAKE_CURRENT_LIST_DIR}/)
  add_library(zb_settings_dialogs STATIC ${ZB_SETTINGS_DIALOG_SOURCES})
  target_link_libraries(zb_settings_dialogs PUBLIC zb_biddingui zb_winkit zb_table zb_platform zb_game zb_play
                                                   zb_bidding zb_files zb_core)
  zb_check_links_alone(zb_settings_dialogs)
endif()
