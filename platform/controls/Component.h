#pragma once

#include <string>
#include <string_view>
#include <vector>

// Something a window owns, listed by name in its owner's component list. The list keeps
// the order of creation, so a component's position in it is stable for the whole run.
class TComponent {
 public:
  TComponent(TComponent* owner, std::string name);
  virtual ~TComponent();
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  const std::string& Name() const { return FName; }

  TComponent* Components(int index) const { return FComponents.at(index); }
  // Position of this component in its owner's list, -1 without owner.
  int ComponentIndex() const;
  TComponent* FindComponent(std::string_view name) const;

 private:
  TComponent* FOwner;
  std::string FName;
  std::vector<TComponent*> FComponents;
};
