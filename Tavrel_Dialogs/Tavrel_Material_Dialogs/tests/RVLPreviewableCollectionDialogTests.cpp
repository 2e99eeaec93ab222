/*
 * Tests the dialog that shows a collection's thumbnails in a two-column grid with a large preview
 * beside it. The fixture fills a session's texture collection, binds the dialog and routes its
 * render requests to a double that calls the request's callbacks synchronously, so results can be
 * checked right after a click. Elements fill the grid row by row, and an odd count leaves the last
 * cell empty. Whether an element has a thumbnail decides the picture shown and which render
 * buttons are enabled. The scene factory must be registered before a fixture is built.
 */
#include "RVLPreviewableCollectionDialog.h"
#include "RVLPreviewableCollectionDialogForm.h"

#include "RVLMaterialDialogsTestSupport.h"

#include "Tavrel3D_Compression/RVLThumbnailQImage.h"
#include "Tavrel_Custom_Dialogs/RVLRenderRequestInfo.h"

#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace RVL {
namespace PreviewableCollectionDialogTests {

using namespace MaterialDialogsTest;
using Form = TRVLPreviewableCollectionDialogForm;

// The scene's factory as the program registers it, unless one is there.
void RegisterCollectionSceneFactory() {
  // Asking for a missing factory throws, and only then is one registered. Each test can therefore
  // call this first, whatever ran before it in the same process.
  PFactories &Registry = PFactories::Factories();
  try {
    Registry.SceneFactory();
  } catch (const PException &) {
    PSceneInterfaceInfoInitStruct Init;
    Init.Attributes = PAttributesInterfaceInfo::StandardInit();
    Init.Object.DefaultName = "Scene";
    Init.Object.Caption = "Scene";
    Registry.RegisterSceneFactory(new PSceneFactory(Init));
  }
}

QImage CollectionSolid(const QColor &Colour) {
  QImage Picture(240, 180, QImage::Format_BGR888);
  Picture.fill(Colour);
  return Picture;
}

// A renderer double: records each request and plays the callbacks as the material editor's
// renderer does, painting every thumbnail in one colour; FailAt makes the render of that index
// fail instead.
struct TFakeRenderer {
  void operator()(QObject *Sender, const PRenderRequestInfo &Info) {
    Requests.push_back({Info.RenderAll, Info.Optical});
    BitmapUsed = Info.Bitmap;
    // Pairs of callback index and element. A single render uses index -1, because it has no
    // position in a walk; a full render lists only the elements still without a thumbnail, in
    // collection order.
    std::vector<std::pair<int, POptical *>> Work;
    if (!Info.RenderAll)
      Work.push_back({-1, Info.Optical});
    else {
      // For a full render the request's optical is the collection itself. The reference cast
      // throws if it is anything else, which would fail the test.
      auto &Collection = dynamic_cast<PAttributeCollection &>(*Info.Optical);
      for (int i = 0; i < Collection.Count(); ++i)
        if (Form::NotRendered(Collection[i]))
          Work.push_back({i, Collection[i]});
    }
    for (const auto &Item : Work) {
      bool Cancel = false;
      Info.OnBeforeRenderThumbnail(Sender, Item.first, Cancel);
      // The failure comes after the "before" callback, so the dialog has already prepared for this
      // element. The return skips the "after" and conclusion callbacks, and later elements are not
      // rendered.
      if (Item.first == FailAt) {
        Info.OnFailureNotification(Sender, 3);
        return;
      }
      // QImage shares pixels between copies and detaches on writing. An unchanged address after
      // the fill shows that the bitmap handed over had its own buffer, so the paint lands in the
      // very pixels the dialog holds.
      const uchar *Before = Info.Bitmap->constBits();
      Info.Bitmap->fill(Paint);
      EXPECT_EQ(Info.Bitmap->constBits(), Before);
      Info.OnRenderProgress(Sender);
      // Taken after the "before" callback, so it records where the dialog moved the focus for this
      // element.
      Walk.push_back(Focused());
      // The thumbnail must be stored before the "after" callback, so that the dialog finds the
      // element rendered when it reacts.
      CopyImageToThumbnailBuffer(*Info.Bitmap, Item.second->Interface().Thumbnail());
      Info.OnAfterRenderThumbnail(Sender, Item.first, Cancel);
    }
    Info.OnConclusionNotification(Sender);
  }
  // Filled in by the fixture; calling it while empty would throw, so it has to be set before the
  // first request.
  std::function<std::pair<int, int>()> Focused;
  std::vector<std::pair<bool, POptical *>> Requests;
  std::vector<std::pair<int, int>> Walk;
  QImage *BitmapUsed = nullptr;
  QColor Paint = Qt::green;
  // -2 means no failure. -1 would not do, as it is the index of a single render.
  int FailAt = -2;
};

// Members are destroyed in reverse order, so the dialog goes before the session that owns the
// collection it shows.
struct TCollectionFixture {
  THost Host;
  PSession Session;
  TRVLPreviewableCollectionDialog Dialog;
  TFakeRenderer Renderer;
  std::vector<POptical *> Selected;

  // Textures and ready thumbnails are put in place before the dialog gets its target, so loading
  // already sees them. Indices in RenderedOnes must be below Count.
  explicit TCollectionFixture(int Count, const std::vector<int> &RenderedOnes = {}) {
    TestSupport::RegisterOpticalFactories();
    for (int i = 0; i < Count; ++i) {
      auto *Texture = TestSupport::CreateOptical<PNonPatternedTexture>(
          idNonPatternedTexture, "Texture" + std::to_string(i));
      Textures().Add(Texture);
    }
    for (int i : RenderedOnes)
      CopyImageToThumbnailBuffer(CollectionSolid(Qt::red), Element(i)->Interface().Thumbnail());
    Dialog.setObjectName("RVLPreviewableCollectionDialog");
    Host.Bind(Dialog);
    Dialog.OnRequestRenderOptical = [this](QObject *Sender, const PRenderRequestInfo &Info) {
      Renderer(Sender, Info);
    };
    Dialog.OnRequestOpticalSelection = [this](POptical *Optical) { Selected.push_back(Optical); };
    Renderer.Focused = [this] {
      const QModelIndex At = F().VirtualDrawTree_Thumbs->currentIndex();
      return std::make_pair(At.row(), At.column());
    };
    Dialog.SetEditionTarget(&Textures());
    F().resize(392, 600);
    F().show();
  }
  static PAttributeCollection &CollectionOf(PSession &Session) {
    return Session.Scene()->Attributes.Textures;
  }
  PTextureCollection &Textures() { return Session.Scene()->Attributes.Textures; }
  POptical *Element(int Index) { return Textures()[Index]; }
  Form &F() { return *static_cast<Form *>(Dialog.DialogForm()); }
  QAbstractItemModel &Model() { return *F().VirtualDrawTree_Thumbs->model(); }
  // Turns a collection index into a cell: index 4 gives row 2, column 0.
  void Focus(int Index) {
    F().VirtualDrawTree_Thumbs->setCurrentIndex(Model().index(Index / 2, Index % 2));
  }
  // Enabled state of Edit Selected, Render Selected, Render All Not Rendered.
  std::vector<bool> Buttons() {
    return {F().SpeedButton_EditSelected->isEnabled(), F().SpeedButton_RenderSelected->isEnabled(),
            F().SpeedButton_RenderAll->isEnabled()};
  }
  QColor PreviewAt(int X, int Y) { return F().Image_Preview->Picture.pixelColor(X, Y); }
};

TEST(CollectionPreview, RowsTheEmptyCellAndAnEmptyCollection) {
  RegisterCollectionSceneFactory();
  {
    // Five elements need three rows, and cell (2, 1) has no element behind it.
    TCollectionFixture Fx(5);
    QTableView &Grid = *Fx.F().VirtualDrawTree_Thumbs;
    EXPECT_EQ(Fx.Model().rowCount(), 3);
    EXPECT_EQ(Fx.Model().columnCount(), 2);
    EXPECT_EQ(Grid.rowHeight(2), 120);
    EXPECT_EQ(Fx.Model().flags(Fx.Model().index(2, 1)), Qt::NoItemFlags);
    EXPECT_TRUE(Fx.Model().flags(Fx.Model().index(2, 0)) & Qt::ItemIsEnabled);
    // Nothing has the focus yet, so the two buttons for a selected element are off, while Render
    // All is on because no thumbnail exists.
    EXPECT_EQ(Fx.Buttons(), (std::vector<bool>{false, false, true}));
    // Neither a click nor the keyboard reaches the empty cell.
    Fx.Focus(4);
    Grid.setFocus();
    // From (2, 0) the right key would lead to the empty cell; the focus must stay.
    QTest::keyClick(&Grid, Qt::Key_Right);
    EXPECT_EQ(Grid.currentIndex(), Fx.Model().index(2, 0));
    QTest::mouseClick(Grid.viewport(), Qt::LeftButton, {},
                      Grid.visualRect(Fx.Model().index(2, 1)).center());
    EXPECT_EQ(Grid.currentIndex(), Fx.Model().index(2, 0));
    // The arguments are old row, old column, new row and new column: the move to the empty cell is
    // refused, the one to (1, 1) allowed.
    EXPECT_FALSE(Fx.F().VirtualDrawTree_ThumbsFocusChanging(2, 0, 2, 1));
    EXPECT_TRUE(Fx.F().VirtualDrawTree_ThumbsFocusChanging(2, 0, 1, 1));
    // Loading marks the collection as shown.
    EXPECT_TRUE(Fx.Textures().Interface().Evaluated());
    EXPECT_TRUE(Fx.F().CollectionLoaded);
  }
  // The block above ends the first fixture before this one is built. With no elements there are no
  // rows and nothing to render, so all three buttons are off.
  TCollectionFixture Empty(0);
  EXPECT_EQ(Empty.Model().rowCount(), 0);
  EXPECT_EQ(Empty.Buttons(), (std::vector<bool>{false, false, false}));
  EXPECT_THAT(FailedCheck([&] { Empty.F().Edit(nullptr); }),
              testing::HasSubstr("Collection != NULL"));
}

TEST(CollectionPreview, FocusShowsTheThumbnailOrThePlaceholder) {
  RegisterCollectionSceneFactory();
  TCollectionFixture Fx(3, {0});
  EXPECT_TRUE(Fx.F().Image_Preview->isHidden());
  Fx.Focus(0);
  // Element 0 already has a thumbnail, so Render Selected is off, but elements 1 and 2 keep Render
  // All on.
  EXPECT_EQ(Fx.Buttons(), (std::vector<bool>{true, false, true}));
  EXPECT_EQ(Fx.PreviewAt(10, 10), QColor(Qt::red));
  EXPECT_FALSE(Fx.F().Image_Preview->isHidden());
  EXPECT_EQ(Fx.F().Label_Name->text(), "Texture0");
  EXPECT_FALSE(Fx.F().Label_Name->isHidden());
  Fx.Focus(1);
  EXPECT_EQ(Fx.Buttons(), (std::vector<bool>{true, true, true}));
  EXPECT_EQ(Fx.PreviewAt(10, 10), Fx.F().PlaceholderBitmap.pixelColor(10, 10));
  EXPECT_EQ(Fx.F().Label_Name->text(), "Texture1");
  // A thumbnail that does not decode shows the placeholder.
  const std::vector<tagRGBTRIPLE> Garbage(50, tagRGBTRIPLE{1, 2, 3});
  // 50 triples of 3 bytes make the 150 bytes passed here, a non-empty buffer that is not a valid
  // picture.
  Fx.Element(0)->Interface().Thumbnail()->SetBuffer(Garbage.data(), 150);
  Fx.Focus(0);
  EXPECT_EQ(Fx.PreviewAt(10, 10), Fx.F().PlaceholderBitmap.pixelColor(10, 10));
  // Grabbing forces the grid to paint, so the cell with the undecodable thumbnail is drawn too.
  Fx.F().grab();
  // Edit Selected and a double click ask the editor to select the element.
  QTest::mouseClick(Fx.F().SpeedButton_EditSelected, Qt::LeftButton);
  QTableView &Grid = *Fx.F().VirtualDrawTree_Thumbs;
  QTest::mouseClick(Grid.viewport(), Qt::LeftButton, {},
                    Grid.visualRect(Fx.Model().index(0, 1)).center());
  EXPECT_EQ(Fx.F().Label_Name->text(), "Texture1");
  // The signal is emitted directly, which tests the handler without depending on double-click
  // timing.
  emit Grid.doubleClicked(Fx.Model().index(0, 1));
  EXPECT_EQ(Fx.Selected, (std::vector<POptical *>{Fx.Element(0), Fx.Element(1)}));
}

TEST(CollectionPreview, RenderAllWalksTheFocusThroughTheMissingThumbnails) {
  RegisterCollectionSceneFactory();
  TCollectionFixture Fx(4, {0, 2});
  Fx.Focus(0);
  // The address is kept to prove later that neither rendering nor a change of focus replaces the
  // preview's buffer.
  const uchar *Pixels = Fx.F().Image_Preview->Picture.constBits();
  QTest::mouseClick(Fx.F().SpeedButton_RenderAll, Qt::LeftButton);
  ASSERT_EQ(Fx.Renderer.Requests.size(), 1u);
  EXPECT_TRUE(Fx.Renderer.Requests[0].first);
  EXPECT_EQ(Fx.Renderer.Requests[0].second, &Fx.Textures());
  EXPECT_EQ(Fx.Renderer.BitmapUsed, &Fx.F().Image_Preview->Picture);
  // Elements 0 and 2 are skipped; 1 and 3 lie at (0, 1) and (1, 1).
  EXPECT_EQ(Fx.Renderer.Walk, (std::vector<std::pair<int, int>>{{0, 1}, {1, 1}}));
  EXPECT_EQ(Fx.F().Image_Preview->Picture.constBits(), Pixels);
  // The walk ends on a rendered element and none is missing, so only Edit Selected stays on.
  EXPECT_EQ(Fx.Buttons(), (std::vector<bool>{true, false, false}));
  // The stored thumbnails decode to what was rendered.
  Fx.Focus(1);
  EXPECT_EQ(Fx.PreviewAt(100, 100), QColor(Qt::green));
  EXPECT_EQ(Fx.F().Image_Preview->Picture.constBits(), Pixels);
}

TEST(CollectionPreview, RenderOneFailureAndAChangedElement) {
  RegisterCollectionSceneFactory();
  TCollectionFixture Fx(3, {0});
  Fx.Focus(2);
  QTest::mouseClick(Fx.F().SpeedButton_RenderSelected, Qt::LeftButton);
  ASSERT_EQ(Fx.Renderer.Requests.size(), 1u);
  // A single render passes the element itself with RenderAll false, not the collection.
  EXPECT_FALSE(Fx.Renderer.Requests[0].first);
  EXPECT_EQ(Fx.Renderer.Requests[0].second, Fx.Element(2));
  EXPECT_TRUE(Form::Rendered(Fx.Element(2)));
  // Element 2 is done, but element 1 still lacks a thumbnail and keeps Render All on.
  EXPECT_EQ(Fx.Buttons(), (std::vector<bool>{true, false, true}));
  // A failed render leaves the placeholder and the button as they were.
  Fx.Renderer.FailAt = 1;
  Fx.Focus(1);
  // Element 1 is the only one missing, so the walk starts with it and fails at once.
  QTest::mouseClick(Fx.F().SpeedButton_RenderAll, Qt::LeftButton);
  EXPECT_FALSE(Form::Rendered(Fx.Element(1)));
  EXPECT_EQ(Fx.PreviewAt(10, 10), Fx.F().PlaceholderBitmap.pixelColor(10, 10));
  EXPECT_EQ(Fx.Buttons(), (std::vector<bool>{true, true, true}));
  // A change clears a thumbnail and the collection's state: the next notice reloads.
  Fx.Renderer.FailAt = -2;
  QTest::mouseClick(Fx.F().SpeedButton_RenderAll, Qt::LeftButton);
  EXPECT_EQ(Fx.Buttons(), (std::vector<bool>{true, false, false}));
  // Clearing one element also resets the evaluated state of the collection that holds it.
  Fx.Element(0)->Interface().Unevaluate();
  EXPECT_FALSE(Fx.Textures().Interface().Evaluated());
  // The notice carries no change types, so the reload follows from the collection's state alone.
  // Element 0 lost its thumbnail, which turns Render All on again.
  Fx.F().DoOnChangeNotification(ChangeTypes());
  EXPECT_TRUE(Fx.Textures().Interface().Evaluated());
  EXPECT_EQ(Fx.Buttons(), (std::vector<bool>{true, false, true}));
}

TEST(CollectionPreview, ColumnsTakeHalfTheWidth) {
  RegisterCollectionSceneFactory();
  TCollectionFixture Fx(2);
  QTableView &Grid = *Fx.F().VirtualDrawTree_Thumbs;
  // Adds the difference between grid and viewport, so the viewport becomes exactly 301 wide
  // whatever the frame takes.
  Grid.resize(Grid.width() - Grid.viewport()->width() + 301, Grid.height());
  Fx.F().VirtualDrawTree_ThumbsResize();
  EXPECT_EQ(Grid.viewport()->width(), 301);
  // 301 / 2 is 150 in whole pixels for both columns; the odd pixel stays unused rather than making
  // them wider than the viewport.
  EXPECT_EQ(Grid.columnWidth(0), 150);
  EXPECT_EQ(Grid.columnWidth(1), 150);
}

} // namespace PreviewableCollectionDialogTests
} // namespace RVL
