#pragma once
// What a scene reaches of the strategy game that opened it: the rules' state
// for the strategy commands, the end of the game, and its own link to the
// strategy mode. The strategy mode implements it; a gallery replay has none.
class TAdvMode;
class TSLGState;

class TStrategyLink {
 public:
  virtual TSLGState& Rules() = 0;
  // ENDING: no more music, and the strategy mode halts once the scene is gone.
  virtual void EndGame() = 0;
  // The scene the strategy mode runs, if any; it forgets the scene when that goes.
  virtual TAdvMode* Scene() const = 0;
  virtual void ForgetScene(const TAdvMode& scene) = 0;

 protected:
  ~TStrategyLink() = default;
};
