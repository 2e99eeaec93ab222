#pragma once

#include "Tavrel3D_Controls/RVLCustomEdit.h"

#include <QString>

namespace RVL {

// A text value without blanks around it. A commit of another text fires OnChange, then
// OnChanged; it is never refused.
class TAVREL3D_CONTROLS_API TRVLStringEdit : public TRVLCustomEdit {
  Q_OBJECT

public:
  explicit TRVLStringEdit(QWidget *Parent = nullptr);
  ~TRVLStringEdit() override;

  const QString &Value() const { return FValue; }
  // Stores and shows the trimmed text; fires nothing.
  void SetValue(const QString &Value);

  bool ValidateInput() override;

private:
  QString FValue;
};

} // namespace RVL
