#pragma once

// How the keyboard moves through a page or a dialog: the same rules for every one of them, each in
// a file of its own.

#include "core/ui/FirstField.h"
#include "core/ui/FocusInView.h"
#include "core/ui/FocusKeys.h"
#include "core/ui/FocusThroughBusy.h"
#include "core/ui/KeysInReach.h"
#include "core/ui/ScrolledPartsOffTab.h"
#include "core/ui/TabOrder.h"
