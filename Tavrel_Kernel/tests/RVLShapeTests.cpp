/*
 * Exercises a shape's attributes, modifier flags, script text, chunk bytes and parameter list
 * through a minimal solid whose own geometry is an empty block. Most tests build the expected
 * string from separately written pieces, such as a transform's text from At6 or its bytes from
 * SaveChunk, and compare it with what the whole shape writes. Because statement order and byte
 * order both carry meaning, the comparisons are exact. Loading resolves a texture or material by
 * name, so a shape must be given its scene before LoadChunk runs. The last two tests check that
 * reading the texture-axis transform, or postponing the work on its matrix, never shows in the
 * output.
 */
#include "Tavrel_Kernel/Tavrel_Objects/RVLShape.h"

#include "Tavrel_Kernel/testsupport/RVLAnimationTestSupport.h"
#include "Tavrel_Kernel/testsupport/RVLItemTestDoubles.h"
#include "Tavrel_Kernel/Tavrel3DKernel.h"
#include "Tavrel_Kernel/testsupport/RVLTestFactories.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLPovStream.h"
#include "Tavrel_Kernel/Tavrel_Base/RVLScriptSanityCheckReport.h"
#include "Tavrel_Kernel/Tavrel_Objects/RVLComment.h"
#include "Tavrel_Kernel/tests/RVLMatrixWhenAskedCases.h"
#include "Tavrel_Math/RVLMatrix4D.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace RVL {
namespace {

using namespace AnimationTest;
using TestDoubles::ModelInfo;
using TestDoubles::TestAttribute;

// A solid whose block is "ball {", its common part, "}".
class TestShape : public PSolid {
public:
  class Interface_ : public PSolid::PInterface {
  public:
    explicit Interface_(TestShape &AOwner) : PSolid::PInterface(ModelInfo()), FOwner(AOwner) {}
    // A const method can return a mutable owner here because FOwner is a reference, and constness
    // does not extend to what it refers to.
    PItem *Owner() const override { return &FOwner; }
    void InsertTo(int, PObject::PInterface &) override {}
    InsertResult CanInsertTo(int, PObject::PInterface &) override {
      return InsertResult(irNotAccepted, -1);
    }

  private:
    TestShape &FOwner;
  };

  explicit TestShape(const std::string &AName) : FInterface(*this) { SetName(AName); }
  // FInterface is bound to the new object and not copied from rhs. A member-by-member copy would
  // leave the copy's interface reporting rhs as its owner.
  TestShape(const TestShape &rhs) : PSolid(rhs), FInterface(*this) {}
  std::uint32_t Identifier() const override { return 0x30000000; }
  PSolid::PInterface &Interface() override { return FInterface; }
  PModel *Clone() const override { return new TestShape(*this); }
  void SetScene(PScene *AScene) override { DoSetScene(AScene); }
  // The level is raised only around the common part, so its lines are indented inside the braces.
  // The closing brace ends without a newline; ExportPov adds that after the body.
  void DoExportPov(PPovStream &S) const override {
    S.Indent() << "ball {\n";
    ++S.IndentLevel;
    PShape::DoExportPov(S);
    --S.IndentLevel;
    S.Indent() << "}";
  }

private:
  Interface_ FInterface;
};

// Goes through DoExportPov and not ExportPov, so the result holds the block alone, without the
// comment lines, the #declare line or the final newline.
std::string Body(const TestShape &Shape, bool Declaring = false) {
  PPovStream S;
  S.Declaring = Declaring;
  Shape.DoExportPov(S);
  return S.Text();
}

// The transform's own text at precision 6 and the given nesting level.
template <class F> std::string At6(int Level, F &&Write) {
  PPovStream S;
  // The level has to match the nesting at which the shape writes the transform. Inside "ball {"
  // that is 1, so the pieces can be joined to the expected text unchanged.
  S.IndentLevel = Level;
  S.Precision(6);
  Write(S);
  return S.Text();
}

TEST(ShapeTest, NewShapeWritesOnlyItsGeometry) {
  TestShape shape("Ball");
  EXPECT_EQ(Body(shape), "ball {\n}");
  EXPECT_FALSE(shape.IsTexturized());
  // The interface counts attribute spaces from one: a new shape gives 1 and asWorld gives 2, while
  // the chunk stores asWorld as 1.
  EXPECT_EQ(shape.Interface().AttributeSpace(), 1);
  EXPECT_TRUE(shape.Interface().UseTexture());
  EXPECT_FALSE(shape.Interface().HasTexture());
  const std::string body = SaveBody(shape);
  // The name of no texture is the empty string, just before the transform chunk.
  const std::string tail = Le<std::uint32_t>(0) + SaveChunk(shape.Transform());
  // Only the end of the body is compared, which leaves out whatever the base classes write first.
  // If the body were shorter than the tail, the unsigned subtraction would wrap and substr would
  // throw.
  EXPECT_EQ(body.substr(body.size() - tail.size()), tail);
}

TEST(ShapeTest, TextureAndMaterialExcludeEachOther) {
  TestAttribute texture("Wood"), material("Chrome");
  TestShape shape("Ball");
  shape.SetMaterial(&material);
  EXPECT_EQ(material.ObserversCount(), 1);
  // Setting a texture must also release the material: its pointer becomes null and the shape
  // leaves its observers, taking that count from 1 to 0.
  shape.SetTexture(&texture);
  EXPECT_EQ(shape.Material(), nullptr);
  EXPECT_EQ(shape.Texture(), &texture);
  EXPECT_EQ(material.ObserversCount(), 0);
  EXPECT_EQ(texture.ObserversCount(), 1);
  // Setting the same texture again must not register the shape twice, so the count stays at 1.
  shape.SetTexture(&texture);
  EXPECT_EQ(texture.ObserversCount(), 1);
  EXPECT_TRUE(shape.Interface().HasTexture());
  shape.SetTexture(nullptr);
  EXPECT_FALSE(shape.IsTexturized());
  EXPECT_TRUE(texture.IsObserversRecordEmpty());

  // A copy refers to the same material; a removed material leaves the shape.
  shape.SetMaterial(&material);
  {
    // The copy registers itself as a second observer. Its destructor at the end of this block must
    // take that entry back, or the record could not be empty after the one RemoveSubject below.
    TestShape copy(shape);
    EXPECT_EQ(copy.Material(), &material);
    EXPECT_EQ(material.ObserversCount(), 2);
  }
  shape.RemoveSubject(&material);
  EXPECT_EQ(shape.Material(), nullptr);
  EXPECT_TRUE(material.IsObserversRecordEmpty());
}

TEST(ShapeTest, AttributePartAndPlacement) {
  TestAttribute material("Chrome"), texture("Wood");
  TestShape shape("Ball");
  shape.SetMaterial(&material);
  shape.SetUVMapping(true);
  // A scaling other than 1 gives the axis transform something to write. The script first shrinks
  // the solid by 0.5, applies the attribute, then scales by 2: the solid ends at its own size (0.5
  // * 2 = 1) while the texture is doubled.
  shape.TextureAxisTransform().Scaling().X()->SetValue(2, -1);
  shape.TextureAxisTransform().Scaling().Y()->SetValue(2, -1);
  shape.TextureAxisTransform().Scaling().Z()->SetValue(2, -1);
  shape.Transform().Translation().X()->SetValue(1.5, -1);
  const std::string inverse =
      At6(1, [&](PPovStream &S) { shape.TextureAxisTransform().ExportPovInverse(S); });
  const std::string forward =
      At6(1, [&](PPovStream &S) { shape.TextureAxisTransform().ExportPov(S); });
  const std::string placement = At6(1, [&](PPovStream &S) { shape.Transform().ExportPov(S); });
  // With empty pieces the local and world orders below would give the same text, and the
  // comparisons would prove nothing.
  ASSERT_FALSE(inverse.empty());
  ASSERT_FALSE(placement.empty());
  const std::string attribute = inverse + "  uv_mapping material{ Chrome }\n" + forward;
  // In local space the attribute precedes the placement, so the placement moves the texture along
  // with the solid. In world space the solid is placed first and the texture keeps its position in
  // the scene.
  EXPECT_EQ(Body(shape), "ball {\n" + attribute + placement + "}");
  shape.SetAttributeSpace(PShape::asWorld);
  EXPECT_EQ(shape.Interface().AttributeSpace(), 2);
  EXPECT_EQ(Body(shape), "ball {\n" + placement + attribute + "}");

  shape.SetUVMapping(false);
  // This also drops the material, so the material statement disappears without a call to
  // SetMaterial(nullptr).
  shape.SetTexture(&texture);
  EXPECT_EQ(Body(shape), "ball {\n" + placement + inverse + "  texture{ Wood }\n" + forward + "}");

  // UV mapping alone writes no texture-axis statements.
  shape.SetTexture(nullptr);
  // The texture-axis scaling is still 2 at this point; its statements are left out because there
  // is no attribute for them to act on.
  shape.SetUVMapping(true);
  EXPECT_EQ(Body(shape), "ball {\n" + placement + "  uv_mapping\n}");

  // The stream's precision is restored.
  PPovStream S;
  shape.DoExportPov(S);
  EXPECT_EQ(S.Precision(3), 3u);

  // The value 2 is one past asWorld. The check has to fail before the assignment, so that the
  // shape still holds asWorld afterwards.
  EXPECT_TRUE(FailsCheck([&] { shape.SetAttributeSpace(PShape::Attribute_Space(2)); },
                         "rhs >= asLocal && rhs <= asWorld", "RVLShape"));
  EXPECT_EQ(shape.AttributeSpace(), PShape::asWorld);
}

TEST(ShapeTest, ModifierLinesInOrder) {
  TestShape shape("Ball");
  shape.SetNoShadow(true);
  shape.SetNoImage(true);
  shape.SetNoReflection(true);
  shape.SetDoubleIlluminate(true);
  shape.SetInverse(true);
  shape.SetHollow(true);
  // UV mapping is set last but written first: the export fixes the order of the lines, not the
  // order of the calls.
  shape.SetUVMapping(true);
  EXPECT_EQ(Body(shape), "ball {\n  uv_mapping\n  no_shadow\n  no_image\n  no_reflection\n"
                         "  double_illuminate\n  inverse\n  hollow\n}");
}

TEST(ShapeTest, StatementCases) {
  TestAttribute texture("Wood");
  TestShape shape("Ball");
  shape.SetTexture(&texture);
  auto *comment = new PComment(
      PObjectPropertyInterfaceInfo(PObjectPropertyInterfaceInfoInitStruct{13, "comment"}));
  comment->Strings() = {"note"};
  shape.SetComment(comment);
  const std::string body = Body(shape);

  PPovStream inlineStream;
  shape.ExportPov(inlineStream);
  EXPECT_EQ(inlineStream.Text(), "//note\n" + body + "\n");

  PPovStream declaring;
  declaring.Declaring = true;
  shape.ExportPov(declaring);
  EXPECT_EQ(declaring.Text(), "//note\n#declare Ball =\n" + body + "\n");

  // A forced declaration turns the statement in a non-declaring stream into a bare reference. The
  // comment is not repeated there.
  shape.SetForceDeclaration(true);
  PPovStream reference;
  shape.ExportPov(reference);
  EXPECT_EQ(reference.Text(), "object{ Ball }\n\n");

  // The target of a textured reference: its untextured declaration first.
  std::map<const PModel *, std::string> targets{{&shape, "Ball_untextured"}};
  PPovStream pair;
  pair.Declaring = true;
  // The stream holds only a pointer to the map, which is keyed by the shape's address, so both
  // must live until the export is done.
  pair.TexturedReferenceTargets = &targets;
  shape.ExportPov(pair);
  PPovStream plain;
  plain.NonTexturized = true;
  shape.DoExportPov(plain);
  PPovStream attribute;
  attribute.IndentLevel = 1;
  // The untextured declaration already contains the placement. For an attribute in local space the
  // reference therefore undoes the placement, applies the attribute and places the object again,
  // which puts the texture where the single-statement form would.
  shape.Transform().ExportPovInverse(attribute);
  shape.ExportAttribute(attribute);
  shape.Transform().ExportPov(attribute);
  EXPECT_EQ(pair.Text(), "//note\n//non-texturized Ball\n#declare Ball_untextured =\n" +
                             plain.Text() + "\n#declare Ball =\nobject {\n  Ball_untextured\n" +
                             attribute.Text() + "}\n\n");
  // The flag must be false again once the untextured half is written, otherwise shapes exported
  // later to this stream would lose their textures.
  EXPECT_FALSE(pair.NonTexturized);
  EXPECT_EQ(plain.Text(), "ball {\n}");
}

TEST(ShapeTest, ChunkRoundTripAndMissingName) {
  TestShape shape("Ball");
  shape.SetAttributeSpace(PShape::asWorld);
  shape.SetHollow(true);
  shape.SetUVMapping(true);
  shape.Transform().Translation().Y()->SetValue(4, -1);
  const std::string body = SaveBody(shape);
  // The layout is the texture-axis chunk, the attribute space as 32 bits, seven flags, the
  // length-prefixed attribute name and the placement chunk. The two flags set above, hollow and UV
  // mapping, are the last two; the name is empty, so only its zero length is written.
  const std::string middle = SaveChunk(shape.TextureAxisTransform()) + Le<std::int32_t>(1) +
                             LeBool(false) + LeBool(false) + LeBool(false) + LeBool(false) +
                             LeBool(false) + LeBool(true) + LeBool(true) + Le<std::uint32_t>(0) +
                             SaveChunk(shape.Transform());
  EXPECT_EQ(body.substr(body.size() - middle.size()), middle);

  TestShape loaded("Other");
  LoadChunk(SaveChunk(shape), loaded, 10400);
  EXPECT_EQ(SaveBody(loaded), body);

  // A texture name that neither collection knows (here: no scene at all).
  TestAttribute texture("Wood");
  shape.SetTexture(&texture);
  TestShape orphan("Orphan");
  // The chunk holds a name but not whether it belongs to a texture or a material. The failed
  // condition names the material because that is the last place the name is looked for.
  EXPECT_TRUE(FailsCheck([&] { LoadChunk(SaveChunk(shape), orphan, 10400); }, "Material() != NULL",
                         "RVLShape"));
}

TEST(ShapeTest, LoadFindsTheTextureOrMaterialInTheScene) {
  TestDoubles::TestScene scene;
  auto *texture = TestSupport::CreateOptical<PPatternedTexture>(idPatternedTexture, "Wood");
  auto *material = TestSupport::CreateOptical<PMaterial>(idMaterial, "Chrome");
  scene.Attributes.Textures.Add(texture);
  scene.Attributes.Materials.Add(material);
  struct Case {
    const char *Name;
    POpticalAttribute *Texture;
    POpticalAttribute *Material;
  };
  // One pointer in each case is null, so the checks after loading also prove that the name was not
  // attached as the other kind.
  const Case cases[] = {{"texture", texture, nullptr}, {"material", nullptr, material}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Name);
    TestShape source("Ball");
    if (c.Texture != nullptr)
      source.SetTexture(c.Texture);
    else
      source.SetMaterial(c.Material);
    TestShape loaded("Loaded");
    // The scene has to be set before loading, since the name in the chunk is looked up in its
    // collections.
    loaded.SetScene(&scene);
    LoadChunk(SaveChunk(source), loaded, 10400);
    EXPECT_EQ(loaded.Texture(), c.Texture);
    EXPECT_EQ(loaded.Material(), c.Material);
    loaded.SetScene(nullptr);
  }
}

TEST(ShapeTest, InterfaceParametersColourAndReport) {
  TestShape shape("Ball");
  std::vector<PParameter *> parameters;
  shape.Interface().GetParameters(parameters);
  // Guards the indexing below. Each transform gives 12 parameters, three each for rotation axis,
  // scaling, rotation and translation, so translation Z is 9 + 2 = 11 in the placement and 12 + 11
  // = 23 in the texture axis.
  ASSERT_GE(parameters.size(), 24u);
  EXPECT_EQ(parameters[0], shape.Transform().RotateAxis().X());
  EXPECT_EQ(parameters[3], shape.Transform().Scaling().X());
  EXPECT_EQ(parameters[6], shape.Transform().Rotation().X());
  EXPECT_EQ(parameters[11], shape.Transform().Translation().Z());
  EXPECT_EQ(parameters[12], shape.TextureAxisTransform().RotateAxis().X());
  EXPECT_EQ(parameters[23], shape.TextureAxisTransform().Translation().Z());
  EXPECT_EQ(shape.Interface().Transform(), &shape.Transform());
  EXPECT_EQ(shape.Interface().TextureAxisTransform(), &shape.TextureAxisTransform());

  PModelColor colour(0.5f);
  EXPECT_FALSE(shape.Interface().GetAttributeColor(colour));

  TestDoubles::TestScene scene;
  shape.SetScene(&scene);
  PScriptSanityCheckReport report;
  shape.Interface().LoadScriptReport(report, true);
  EXPECT_EQ(report.Count(), 1);
  TestAttribute texture("Wood");
  shape.SetTexture(&texture);
  // A second report is used so that the entry counted in the first cannot affect this count.
  PScriptSanityCheckReport clean;
  shape.Interface().LoadScriptReport(clean, true);
  EXPECT_EQ(clean.Count(), 0);
  shape.SetScene(nullptr);
}

// The texture-axis transform is the same to every reader whether the shape was ever asked for it
// or not: the bytes saved (a new transform's chunk in its place), the script, a copy, a load that
// keeps every value to the bit and every track, and the parameter walk, which lists the shape's
// own texture-axis parameters, that a track then animates.
TEST(ShapeTest, TextureAxisSavesExportsCopiesAndWalksAsMade) {
  const PSolidTransform fresh("texture_axis.", PParameter::PInterface::pkTexture);
  TestAttribute texture("Wood");
  TestShape untouched("Ball");
  untouched.SetTexture(&texture);
  untouched.SetAttributeSpace(PShape::asWorld);
  untouched.Transform().Translation().Y()->SetValue(4, -1);
  const std::string saved = SaveBody(untouched);
  const std::string middle = SaveChunk(fresh) + Le<std::int32_t>(1) + LeBool(false) +
                             LeBool(false) + LeBool(false) + LeBool(false) + LeBool(false) +
                             LeBool(false) + LeBool(false) + Le<std::uint32_t>(4) + "Wood" +
                             SaveChunk(untouched.Transform());
  EXPECT_EQ(saved.substr(saved.size() - middle.size()), middle);
  TestShape asked(untouched);
  // Called only for its effect of asking for the transform; the bytes and script must not change
  // because of it.
  asked.TextureAxisTransform();
  EXPECT_EQ(SaveBody(asked), saved);
  EXPECT_EQ(Body(asked), Body(untouched));

  struct Case {
    const char *Name;
    std::function<void(PSolidTransform &)> Set;
  };
  const Case cases[] = {
      {"new", [](PSolidTransform &) {}},
      {"negative zero", [](PSolidTransform &T) { T.Translation().X()->SetValue(-0.0, -1); }},
      {"scaled", [](PSolidTransform &T) { T.Scaling().Y()->SetValue(2, -1); }},
      {"animated at rest",
       [](PSolidTransform &T) {
         // Both keys hold 0, so the value is that of a new transform at any frame; only the track
         // distinguishes it, and the load must keep that track.
         AnimateKeys(*T.Rotation().Z(), new PFloatTrack(TrackInfo()), {{0, 0}, {10, 0}});
       }},
      {"turning",
       [](PSolidTransform &T) {
         AnimateKeys(*T.Rotation().Z(), new PFloatTrack(TrackInfo()), {{0, 0}, {10, 90}});
       }},
  };
  TestDoubles::TestScene scene;
  auto *wood = TestSupport::CreateOptical<PPatternedTexture>(idPatternedTexture, "Wood");
  scene.Attributes.Textures.Add(wood);
  for (const Case &c : cases) {
    SCOPED_TRACE(c.Name);
    TestShape source("Ball");
    // A texture is needed for the script comparison, because a shape without an attribute writes
    // no texture-axis statements.
    source.SetTexture(wood);
    c.Set(source.TextureAxisTransform());
    const std::string chunk = SaveChunk(source);
    TestShape loaded("Other");
    loaded.SetScene(&scene);
    LoadChunk(chunk, loaded, 10400);
    loaded.SetScene(nullptr);
    EXPECT_EQ(SaveChunk(loaded), chunk);
    // Frame 5 lies between the keys at 0 and 10, so the scripts are also compared where the
    // turning track is under way.
    for (int Frame : {-1, 5}) {
      PPovStream Source, Loaded;
      Source.Frame = Loaded.Frame = Frame;
      source.DoExportPov(Source);
      loaded.DoExportPov(Loaded);
      EXPECT_EQ(Loaded.Text(), Source.Text());
    }
    const TestShape copy(loaded);
    EXPECT_EQ(SaveChunk(copy), chunk);
  }

  const std::string plain = SaveChunk(TestShape("Plain"));
  TestShape first("First"), second("Second");
  LoadChunk(plain, first, 10400);
  LoadChunk(plain, second, 10400);
  std::vector<PParameter *> parameters, others;
  first.Interface().GetParameters(parameters);
  second.Interface().GetParameters(others);
  ASSERT_GE(parameters.size(), 24u);
  const char *const captions[] = {"rotate_scale_axis.x",
                                  "rotate_scale_axis.y",
                                  "rotate_scale_axis.z",
                                  "scale.x",
                                  "scale.y",
                                  "scale.z",
                                  "rotate.x",
                                  "rotate.y",
                                  "rotate.z",
                                  "translate.x",
                                  "translate.y",
                                  "translate.z"};
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(parameters[12 + i]->Interface().Caption(),
              std::string("texture_axis.") + captions[i]);
    EXPECT_EQ(parameters[12 + i]->Interface().ParameterKind(), PParameter::PInterface::pkTexture);
    // Two shapes loaded from the same bytes must not hand out common parameters, or a track
    // inserted into one would animate the other.
    EXPECT_NE(parameters[12 + i], others[12 + i]);
  }
  auto *track = new PFloatTrack(TrackInfo());
  // Index 21 is 12 + 9, the X translation of the texture axis. The track goes in through the
  // parameter list and must then be seen by both the mutable and the const reader of the same
  // shape.
  parameters[21]->Interface().InsertFloatTrack("texture_axis.translate.x", *track);
  EXPECT_EQ(first.TextureAxisTransform().Translation().X()->Track(), track);
  EXPECT_EQ(std::as_const(first).TextureAxisTransform().Translation().X()->Track(), track);
  EXPECT_EQ(std::as_const(second).TextureAxisTransform().Translation().X()->Track(), nullptr);
  EXPECT_NE(SaveChunk(first), SaveChunk(second));
}

// An axis matrix kept to be decomposed later gives the chunk, script and copies of the axis set
// from it at once, before and after the axis is asked for; one set over another is decomposed
// from the first one's parameters, as the transform's own SetMatrix does; a load holds what the
// file holds, not a matrix kept before.
TEST(ShapeTest, ATextureAxisMatrixKeptForLaterGivesWhatItsDecompositionGives) {
  const std::vector<std::vector<Matrix4D>> cases = MatrixWhenAskedTest::Cases();
  TestDoubles::TestScene scene;
  auto *wood = TestSupport::CreateOptical<PPatternedTexture>(idPatternedTexture, "Wood");
  scene.Attributes.Textures.Add(wood);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    TestShape eager("Ball"), kept("Ball");
    eager.SetTexture(wood);
    kept.SetTexture(wood);
    // A case is a sequence of matrices, and its order matters: each decomposition starts from the
    // parameters the previous one left, so the kept shape must not simply retain the last matrix.
    for (const Matrix4D &M : cases[i]) {
      eager.TextureAxisTransform().SetMatrix(M, -1);
      kept.SetTextureAxisMatrixWhenAsked(M);
    }
    const std::string bytes = SaveChunk(eager);
    const std::string script = Body(eager);
    // Saving, exporting and copying are checked first, while nothing has yet asked the kept shape
    // for its axis. The same checks are repeated after the const read below.
    EXPECT_EQ(SaveChunk(kept), bytes);
    EXPECT_EQ(Body(kept), script);
    const TestShape copy(kept);
    EXPECT_EQ(SaveChunk(copy), bytes);
    EXPECT_EQ(Body(copy), script);
    EXPECT_EQ(SaveChunk(std::as_const(kept).TextureAxisTransform()),
              SaveChunk(eager.TextureAxisTransform()));
    EXPECT_EQ(SaveChunk(kept), bytes);
    EXPECT_EQ(Body(kept), script);
    TestShape loaded("Other");
    // Leaves a matrix pending before the load. If the load did not discard it, it would later be
    // decomposed over the values read from the chunk.
    loaded.SetTextureAxisMatrixWhenAsked(MatrixWhenAskedTest::Mirrored());
    loaded.SetScene(&scene);
    LoadChunk(bytes, loaded, 10400);
    loaded.SetScene(nullptr);
    EXPECT_EQ(SaveChunk(loaded), bytes);
    EXPECT_EQ(Body(loaded), script);
  }
}

} // namespace
} // namespace RVL
