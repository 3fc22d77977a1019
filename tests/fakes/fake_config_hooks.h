// The window folders' configuration records filled with the fakes: the
// shell's help-menu items, logo and first-run settings (fake_app_config), the
// table view's colour scheme and card-movement speed (fake_table_config),
// the network module's port (fake_net_config).
#pragma once

extern bool fake_nt_platform;
void use_fake_app_config();
void use_fake_table_config();
void use_fake_net_config();
