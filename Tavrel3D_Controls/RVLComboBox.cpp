/*
 * Hands the parent on to TRVLCustomComboBox, which does the work.
 */
#include "Tavrel3D_Controls/RVLComboBox.h"

namespace RVL {

TRVLComboBox::TRVLComboBox(QWidget *Parent) : TRVLCustomComboBox(Parent) {}

TRVLComboBox::~TRVLComboBox() = default;

} // namespace RVL
