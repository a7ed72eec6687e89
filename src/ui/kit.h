#pragma once
// The widget kit every screen builds with (namespace ui). One include:
//   theme.h        colours, fills, panel looks, text sizes, shared pictures
//   widgets.h      Picture, Panel, Label, OnClick, SpriteButton, PlateButton, TextButton, AddIcon,
//                  CloseButton, Dimmer, Title, TitleBand, FillBar, Glow
//   popup.h        BuildPopup (dimmer, panel, close button), Open, Close, IsOpen, Toggle
//   scroll_list.h  ScrollList: a row factory, Refill (the list refresh), Append, Clear
//   tab_bar.h      TabBar: named tabs, one chosen, its looks, a marker, a panel per tab
//   text_field.h   TextField, FieldBox, BoxedTextField, FieldText
//   pref_switch.h  the music and sound switches and their one rule, with a policy per screen
//   slider.h       BuildSlider: a track the pointer drags, its filled part and knob
//   fit_text.h     Message: text that wraps and shrinks to fit its box (server messages)
//   labels.h       the label texts in the six languages
//
// Builders take the parent, the node's name (kept exactly: names are the
// automation handles), its centre and size, and return the node. Colours and
// sizes come from the theme by role. Pictures are asset names, so a game
// passes the names of its package's pictures (its DT_Asset(...)) wherever a
// sprite is asked for, ui::CloseButton's included.
//
// A screen is a controller on the root of its pop-up:
//   ui::Popup p = ui::BuildPopup(&root, "Mail", ui::PopupSpec({900, 560}).WithClose("CLOSE_MAIL"));
//   auto* mail = p.root->AddBehaviour<Mail>();
//   ui::OnClick(p.close, [mail] { mail->CLOSE_MAIL(); });   // click sound, then ui::Close(node)
//   mail->TxtHeader = ui::Title(p.panel, {0, -236}, {420, 50}, "Mail");
//   mail->Tabs = ui::BuildTabBar(p.panel, "Tabs", {-300, 0}, {240, 300}, {{"BTN_SYSTEM", "System mail"}, ...},
//                                [mail](int i) { mail->TAB(i); }, {}, true);
//   mail->List = ui::BuildScrollList(p.panel, "Mail_List", {120, 30}, {600, 440}, "DataParent");
// The kit plays no sound: the screen's handlers click, as they always have.
#include "ui/fit_text.h"
#include "ui/labels.h"
#include "ui/popup.h"
#include "ui/pref_switch.h"
#include "ui/scroll_list.h"
#include "ui/slider.h"
#include "ui/tab_bar.h"
#include "ui/text_field.h"
#include "ui/theme.h"
#include "ui/widgets.h"
