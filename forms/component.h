// TComponent: an object with an owner, which destroys what it owns, and a
// name; LoadDescription reads a component's stored description, calling
// Loaded once every property is set. Everything here runs on the
// user-interface thread.
#pragma once

#include "forms/object.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

enum TComponentStateFlag : unsigned {
  csLoading = 1,    // the stored description is being read
  csDesigning = 2,  // placed in a form designer; passed on to what it comes to own
  csDestroying = 4  // the destructor is running
};

using TNotifyEvent = std::function<void(TObject* Sender)>;

class TComponent;
// Creates a component and then lets it finish what needs the whole object
// (AfterConstruction), as every creation of a component should.
template <class T, class... Args>
T* Construct(Args&&... args) {
  T* component = new T(std::forward<Args>(args)...);
  component->AfterConstruction();
  return component;
}
// A class reference: creates an instance of its class with the given owner.
using TComponentClass = TComponent* (*)(TComponent* owner);
template <class T>
TComponent* CreateInstance(TComponent* owner) {
  return Construct<T>(owner);
}

class TComponent : public TObject {
 public:
  explicit TComponent(TComponent* owner);
  ~TComponent() override;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  TComponent* Owner() const { return FOwner; }
  int ComponentCount() const { return static_cast<int>(FComponents.size()); }
  TComponent* Components(int index) const;

  // The directly owned component of that name (letter case ignored), or null.
  TComponent* FindComponent(const std::string& name) const;

  const std::string& Name() const { return FName; }
  void SetName(const std::string& name) { FName = name; }

  unsigned ComponentState() const { return FComponentState; }
  bool Loading() const { return (FComponentState & csLoading) != 0; }
  bool Designing() const { return (FComponentState & csDesigning) != 0; }
  bool Destroying() const { return (FComponentState & csDestroying) != 0; }

  // Called once the stored description has been read and every property set.
  virtual void Loaded();
  // Called by Construct once the constructors of every class have run, so a
  // class may do here what needs its descendants' parts.
  virtual void AfterConstruction() {}

  void InsertComponent(TComponent* component);
  void RemoveComponent(TComponent* component);

 protected:
  // Destroys the owned components, last first; the destructor does it too,
  // but an owner whose components need it alive calls this earlier.
  void DestroyComponents();
  void SetState(unsigned flags) { FComponentState |= flags; }
  void ClearState(unsigned flags) { FComponentState &= ~flags; }

 private:
  friend void LoadDescription(TComponent*, const std::function<void()>&);

  TComponent* FOwner = nullptr;
  std::vector<TComponent*> FComponents;
  std::string FName;
  unsigned FComponentState = 0;
};

// Reads a component's stored description: marks the root as loading, runs
// describe (which creates the owned components and sets their properties; they
// are loading too), then calls Loaded for every component it created, in
// order, and last for the root itself.
void LoadDescription(TComponent* root, const std::function<void()>& describe);
