#pragma once

#include "Tavrel_Kernel/RVLKernelExport.h"

#include <cstdint>
#include <list>
#include <string>
#include <vector>

namespace RVL {

class Matrix4D;
class PCSGEvaluator;
class PFace;
class PFaces;
class PModel;
class PProgressReporter;

// The boolean operations of a CSG evaluation on two face lists: the faces of each operand are
// cut along the faces of the other that cross them, classified by ray counting as inside or
// outside the other solid, and kept, inverted or dropped by the operation. The CSG object and
// the light group fold their children's meshes with them, ((c1 op c2) op c3) and so on.
//
// Each operation consumes both operands (their faces move to Result or are deleted) and expects
// an empty Result. The reporter is notified every 3000 splitting steps and every 1000 faces
// classified or copied (at least once per marking or copying pass), and every loop stops at the
// next test of its cancel flag.
class TAVREL3D_KERNEL_API PCSGOperations {
public:
  enum Boolean_Operation : std::uint8_t {
    boUnion = 0,
    boMerge = 1,
    boDifference = 2,
    boIntersection = 3
  };

  PCSGOperations();

  // One step of the fold: initialises and normalises both operands, applies the operation and
  // leaves the result, with its flags, in Lhs; Rhs and Result end empty with clear flags.
  void Apply(Boolean_Operation AOperation, PFaces &Lhs, PFaces &Rhs, PFaces &Result,
             PProgressReporter &AReporter);
  // Hands the faces of the folded result to the evaluator (which owns them from then on), sorts
  // it and records the result's Complemented and OpenMesh flags there, so that a parent
  // evaluation reads this mesh as the half-space or complement it is.
  static void HandOver(PFaces &Lhs, PCSGEvaluator &AEvaluator);
  // The evaluation of a group into the empty AEvaluator: the left fold, by AOperation, of the
  // faces that each of AModels delivers, in order (a model without faces is passed over). The
  // reporter shows AParticipants steps described "Evaluating <AName>", one per model once the
  // fold has started. Returns true when it ran to the end; cancelled, it returns false with
  // AEvaluator empty. Whichever way it ends, a failure included, the reporter gets back its
  // count, done and description, and a failure leaves AEvaluator empty.
  static bool EvaluateModels(Boolean_Operation AOperation, const std::vector<PModel *> &AModels,
                             int AParticipants, const std::string &AName,
                             PProgressReporter &AReporter, int AFrame, PCSGEvaluator &AEvaluator);
  // Appends to Out a clone of every face of the mesh, triangles first, placed by M: points by
  // its upper 3 x 3 part and its translation, normals by the inverse transpose of that part
  // (negated when it mirrors), and turned over when exactly one of mirroring and AInverse holds.
  // The clones keep the Model of their faces.
  static void LoadPlacedFaces(const PCSGEvaluator &AEvaluator, const Matrix4D &M, bool AInverse,
                              PFaces &Out);

  // Both meshes together; the flags are or-ed. Every face is checked before any moves, so a
  // failed check leaves each face in one list only.
  void DoUnion(PFaces &Lhs, PFaces &Rhs, PFaces &Result, PProgressReporter &AReporter);
  // The faces of each operand outside the other.
  void DoMerge(PFaces &Lhs, PFaces &Rhs, PFaces &Result, PProgressReporter &AReporter);
  // Lhs's faces outside Rhs, and Rhs's faces inside Lhs turned over.
  void DoDifference(PFaces &Lhs, PFaces &Rhs, PFaces &Result, PProgressReporter &AReporter);
  // The faces of each operand inside the other.
  void DoIntersection(PFaces &Lhs, PFaces &Rhs, PFaces &Result, PProgressReporter &AReporter);
  // Splits the faces of both operands along each other; the split faces stay in their operands
  // marked for removal and their pieces go to APieces and BPieces.
  void DoSplitFaces(PFaces &A, std::list<PFace *> &APieces, PFaces &B, std::list<PFace *> &BPieces,
                    PProgressReporter &AReporter);
  // Splits F by G's plane; the pieces, with F's Model, go to AWork and F is marked for removal.
  // ACut tells whether F's plane cuts through G.
  bool SplitFace(PFace *F, PFace *G, std::list<PFace *> &AWork, bool &ACut,
                 PProgressReporter &AReporter);
  // Classifies a list of pieces against the other operand, keeping those whose inside test
  // equals AKeepInside (inverted on AInvert) in Result.
  void MarkFaces(std::list<PFace *> &APieces, PFaces &AOther, PFaces &Result, bool AKeepInside,
                 bool AInvert, PProgressReporter &AReporter);
  // Deletes the faces of the list that were not taken and nulls their entries.
  void DoHouseKeeping(std::list<PFace *> &AFaces);
  // Clears Taken on every face of the result.
  void DoResetFaces(PFaces &Result);
  // Whether the centre of rhs lies strictly behind lhs's plane.
  static bool RhsInFrontOfLhs(PFace *lhs, PFace *rhs);

private:
  void Advance(int ALimit, PProgressReporter &AReporter);
  void MoveFaces(PFaces &AFrom, PFaces &ATo);
  void Classify(PFaces &A, PFaces &B, PFaces &Result, bool AKeepA, bool AInvertA, bool AKeepB,
                bool AInvertB, PProgressReporter &AReporter);
  void Finish(PFaces &A, std::list<PFace *> *APieces, PFaces &B, std::list<PFace *> *BPieces,
              PFaces &Result);

  int FProgress;
  bool FNotified;
};

} // namespace RVL
