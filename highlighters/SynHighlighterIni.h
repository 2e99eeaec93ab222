#pragma once

#include "highlighters/SynEditHighlighter.h"

namespace RVL {

// The script editor's highlighter of INI files, language name "INI".
class TAVREL3D_HIGHLIGHTERS_API TSynIniSyn : public TSynCustomHighlighter {
  Q_OBJECT

public:
  explicit TSynIniSyn(QObject *Owner = nullptr);
  ~TSynIniSyn() override;

  QString GetLanguageName() const override;
  QString DefaultFilter() const override;
};

} // namespace RVL
