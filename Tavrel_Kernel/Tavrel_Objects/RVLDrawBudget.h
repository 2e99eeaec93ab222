#pragma once

#include <chrono>
#include <functional>
#include <utility>

namespace RVL {

// When a drawing in parts (PScene::DrawModels, PEvaluatedChildren::DrawPart, PBlob::DrawPart)
// stops: asked between two members, whether the part has spent its time. A deadline alone says
// so once the clock has passed it; a caller's own judge answers instead when given one (a view's,
// which also waits for a renderer that draws what it was handed after the call returned). The
// largest time point draws everything in one part, the judge never asked.
class PDrawBudget {
public:
  using Clock = std::chrono::steady_clock;
  // Implicit: a deadline is a budget.
  PDrawBudget(Clock::time_point Deadline) : FDeadline(Deadline) {} // NOLINT
  PDrawBudget(Clock::time_point Deadline, std::function<bool()> Spent)
      : FDeadline(Deadline), FSpent(std::move(Spent)) {}

  bool Timed() const { return FDeadline != Clock::time_point::max(); }
  bool Spent() const { return FSpent ? FSpent() : Clock::now() >= FDeadline; }
  // Whether the caller's judge paces the drawing (a view's waits for its renderer).
  bool Paced() const { return static_cast<bool>(FSpent); }
  // The budget of a drawing in one part.
  static const PDrawBudget &Whole() {
    static const PDrawBudget Unbounded(Clock::time_point::max());
    return Unbounded;
  }

private:
  Clock::time_point FDeadline;
  std::function<bool()> FSpent;
};

} // namespace RVL
