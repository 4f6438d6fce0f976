#pragma once

#include <QApplication>
#include <memory>
#include <span>
#include <string_view>

#include "CommandLine.h"

namespace nixer {

// The options QApplication and its X11 platform take themselves; Nixer passes over them.
std::span<const ToolkitOption> QtOptions();

// The application, which takes its own options out of argc and argv. When it cannot open the
// display, says why on stderr in one line and ends the process with status 1, where Qt would abort.
std::unique_ptr<QApplication> OpenApplication(int& argc, char** argv);

// Qt's own texts (a line edit's menu, a message box's buttons) in `language`, from the
// translations Qt installs, where it has them; the source language needs none.
void InstallQtTranslations(QApplication& application, std::string_view language);

}  // namespace nixer
