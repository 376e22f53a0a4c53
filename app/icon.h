// MAINICON: the application's picture, a circular date stamp, at the sizes of window
// decorations and task lists (16 to 64 pixels).
#pragma once

#include <QIcon>

namespace quillon {

QIcon mainIcon();

}  // namespace quillon
