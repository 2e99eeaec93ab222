#pragma once

#include "highlighters/RVLHighlightersExport.h"

#include <Qsci/qscilexercustom.h>

#include <QString>

namespace RVL {

// The base of the script editor's highlighters: a QScintilla lexer with the file filter that
// chooses it for a file ("description|patterns", as the open dialogs write filters) and the
// language name under which its settings are kept.
class TAVREL3D_HIGHLIGHTERS_API TSynCustomHighlighter : public QsciLexerCustom {
  Q_OBJECT

public:
  explicit TSynCustomHighlighter(QObject *Owner = nullptr);
  ~TSynCustomHighlighter() override;

  virtual QString GetLanguageName() const = 0;
  virtual QString DefaultFilter() const = 0;
  QString Filter() const { return FFilter; }
  void SetFilter(const QString &Value) { FFilter = Value; }

  const char *language() const override;
  QString description(int Style) const override;
  // Every character in the default style: the token rules come with the script editor.
  void styleText(int Start, int End) override;

private:
  QString FFilter;
  mutable QByteArray FLanguage;
};

} // namespace RVL
