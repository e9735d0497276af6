#pragma once
// The screens a scene opens that live above the adventure subsystem (the
// options); the application supplies them while its main form lives.
class TMode;

class TSceneScreens {
 public:
  virtual TMode* OpenOptions(TMode& owner) = 0;

 protected:
  ~TSceneScreens() = default;
};
// None without a front end: the options button then does nothing.
extern TSceneScreens* SceneScreens;
