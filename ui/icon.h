// The program's picture, a circular date stamp (packaging/icons, drawn in quillon.svg): the icon
// of the main window and of the task-bar entry, and the picture of the Info box.
#pragma once

#include <QIcon>
#include <QMap>
#include <QString>
#include <QStringList>

#include "forms/picture.h"

namespace quillon {

// The bundled renders, 16 to 256 pixels, at a natural size of 32 x 32.
ScaledPicture programPicture();
// Registers the bundled renders as the resource folder ":/icon", for a layout that names it
// (programPicture registers it itself). Registering again does nothing.
void registerProgramPicture();

// The installed renders: the icon the package puts into the hicolor icon theme under the
// application id (its fixed-size folders, 16x16 to 512x512), in the first of the icon theme
// folders (Qt's, the XDG data folders) that has it, by width. Empty when it is not installed.
QMap<int, QString> installedIconFiles(const QStringList& themeFolders);

// The window icon: the installed icon, else the bundled renders. Either way only the sizes window
// managers draw, 16 to 64, each at the screen's pixel ratio, and nothing decoded before a window
// asks.
QIcon programIcon();

}  // namespace quillon
