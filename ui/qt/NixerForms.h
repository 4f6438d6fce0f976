#pragma once

#include "AboutUnit.h"
#include "NixerRun.h"
#include "NixerUnit.h"
#include "SettingUnit.h"

namespace nixer {

// The program's three windows over one run, created in the design's order, each running its
// creation handler before the next exists; the dialogs belong to the main window.
struct NixerForms {
    explicit NixerForms(NixerRun& run)
        : nixerForm(run), aboutForm(run, &nixerForm), settingForm(run, &nixerForm) {
        nixerForm.useDialogs(&settingForm, &aboutForm);
    }

    TNixerForm nixerForm;
    TAboutForm aboutForm;
    TSettingForm settingForm;
};

}  // namespace nixer
