#pragma once

#include "highlighters/SynEditHighlighter.h"

namespace RVL {

// The script editor's highlighter of POV-Ray script, language name "POV-Ray".
class TAVREL3D_HIGHLIGHTERS_API TSynPovSyn : public TSynCustomHighlighter {
  Q_OBJECT

public:
  explicit TSynPovSyn(QObject *Owner = nullptr);
  ~TSynPovSyn() override;

  QString GetLanguageName() const override;
  QString DefaultFilter() const override;
};

} // namespace RVL
