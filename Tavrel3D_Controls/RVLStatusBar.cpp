/*
 * Hands the parent to QStatusBar and adds no further behaviour.
 */
#include "Tavrel3D_Controls/RVLStatusBar.h"

namespace RVL {

TRVLStatusBar::TRVLStatusBar(QWidget *Parent) : QStatusBar(Parent) {}

TRVLStatusBar::~TRVLStatusBar() = default;

} // namespace RVL
