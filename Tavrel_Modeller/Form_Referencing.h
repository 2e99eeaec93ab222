#pragma once

#include <QDialog>

#include <set>

class QListWidget;

namespace RVL {

class PItem;
class PObject;

// A window listing items around an object, in two sorted lists: objects and optical attributes.
// Items outside every scene are left out.
class TRVLItemsListForm : public QDialog {
  Q_OBJECT

public:
  explicit TRVLItemsListForm(QWidget *Owner);

  // The object the lists are about.
  PObject *Object = nullptr;
  void SetItems(std::set<PItem *> &Items);

  QListWidget *ListBox_Objects;
  QListWidget *ListBox_Opticals;
};

// The items that the object refers to.
class TForm_Referencing : public TRVLItemsListForm {
  Q_OBJECT

public:
  explicit TForm_Referencing(QWidget *Owner);
};

// The items that refer to the object.
class TForm_ReferencedBy : public TRVLItemsListForm {
  Q_OBJECT

public:
  explicit TForm_ReferencedBy(QWidget *Owner);
};

} // namespace RVL
