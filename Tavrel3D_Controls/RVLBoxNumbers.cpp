/*
 * Turns the text of number boxes into values and values into text, and puts into words why an
 * input was refused or changed. ReadBoxNumber tries a plain number first and an expression second;
 * its reason, like the note from BoundedNumberNote, suits TellBoxInput, which shows it as a tool
 * tip.
 */
#include "Tavrel3D_Controls/RVLBoxNumbers.h"

#include "Tavrel3D_Controls/RVLExpressionEvaluator.h"
#include "Tavrel3D_Controls/RVLNumberText.h"

#include <QLineEdit>
#include <QLocale>
#include <QPoint>
#include <QToolTip>
#include <QVariant>

#include <cmath>
#include <exception>

namespace RVL {

bool UserWritesDecimalComma() { return QLocale::system().decimalPoint() == QLatin1String(","); }

bool ReadBoxNumber(const QString &Text, double &Value, QString *Why) {
  const std::string Bytes = Text.toStdString();
  if (TryStrToFloat(Bytes, Value))
    return true;
  // Returns false itself, so that a refusal is a single return statement.
  const auto Refuse = [&Text, Why](const QString &Reason) {
    if (Why != nullptr)
      *Why = QStringLiteral("\"%1\" cannot be read: %2").arg(Text.trimmed(), Reason);
    return false;
  };
  try {
    TRVLExpressionEvaluator Evaluator;
    Evaluator.RaiseExceptions = true;
    Evaluator.SetDecimalComma(UserWritesDecimalComma());
    Evaluator.SetExpression(Bytes);
    const double Number = Evaluator.Parse();
    Evaluator.RequireEndOfExpression();
    if (!std::isfinite(Number))
      return Refuse(QStringLiteral("the number is too large"));
    Value = Number;
    return true;
  } catch (const std::exception &Error) {
    // What the evaluator throws ends here and becomes the reason.
    return Refuse(QString::fromStdString(Error.what()));
  }
}

QString BoundedNumberNote(const std::string &Pattern, double Typed, double Taken) {
  if (Typed == Taken)
    return QString();
  return QStringLiteral("%1 is %2 than this box allows: it takes %3")
      .arg(ShowNumber(Pattern, Typed),
           Typed < Taken ? QStringLiteral("less") : QStringLiteral("more"),
           ShowNumber(Pattern, Taken));
}

void TellBoxInput(QLineEdit &Box, const QString &Why) {
  // The box's own tool tip is kept aside while a reason stands in for it.
  const char *const Own = "RVLOwnToolTip";
  if (Why.isEmpty()) {
    if (Box.property(Own).isValid()) {
      Box.setToolTip(Box.property(Own).toString());
      // Storing an invalid QVariant removes the property, so the next reason saves the tool tip
      // afresh.
      Box.setProperty(Own, QVariant());
    }
    return;
  }
  // Only the first of several reasons saves the tool tip; a second would otherwise save the first
  // reason as the box's own.
  if (!Box.property(Own).isValid())
    Box.setProperty(Own, Box.toolTip());
  Box.setToolTip(Why);
  if (Box.isVisible())
    QToolTip::showText(Box.mapToGlobal(QPoint(0, Box.height())), Why, &Box);
}

QString ShowNumber(const std::string &Pattern, double Value) {
  return QString::fromStdString(FormatFloat(Pattern, Value));
}

} // namespace RVL
