// MAINICON: the application's picture, a circular date stamp, at every size it is drawn in.
#pragma once

#include <QIcon>

namespace quillon {

QIcon mainIcon();

}  // namespace quillon
