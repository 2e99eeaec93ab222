#include "Tavrel3D_Controls/RVLBoxNumbers.h"

#include "Tavrel3D_Controls/RVLExpressionEvaluator.h"
#include "Tavrel3D_Controls/RVLNumberText.h"

#include <QLocale>

#include <cmath>
#include <exception>

namespace RVL {

bool UserWritesDecimalComma() { return QLocale::system().decimalPoint() == QLatin1String(","); }

bool ReadBoxNumber(const QString &Text, double &Value) {
  const std::string Bytes = Text.toStdString();
  if (TryStrToFloat(Bytes, Value))
    return true;
  // Any error of the evaluation refuses the text; its message is not shown.
  try {
    TRVLExpressionEvaluator Evaluator;
    Evaluator.RaiseExceptions = true;
    Evaluator.SetDecimalComma(UserWritesDecimalComma());
    Evaluator.SetExpression(Bytes);
    const double Number = Evaluator.Parse();
    Evaluator.RequireEndOfExpression();
    if (!std::isfinite(Number))
      return false;
    Value = Number;
    return true;
  } catch (const std::exception &) {
    return false;
  }
}

QString ShowNumber(const std::string &Pattern, double Value) {
  return QString::fromStdString(FormatFloat(Pattern, Value));
}

} // namespace RVL
