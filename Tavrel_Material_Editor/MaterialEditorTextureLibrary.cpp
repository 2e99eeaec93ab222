// The material editor's texture library button: the library window is made once and kept, so
// that loaded library files stay loaded between showings.

#include "Tavrel_Material_Editor/Form_MaterialEditor.h"

#include "Tavrel_Material_Editor/Form_TextureLibrary.h"

namespace RVL {

void TForm_MaterialEditor::ToolButton2Click() {
  if (Form_TextureLibrary == nullptr)
    Form_TextureLibrary = new TForm_TextureLibrary(this, TextureLibraryShell);
  Form_TextureLibrary->exec();
}

} // namespace RVL
