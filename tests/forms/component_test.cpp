/*
 * Tests of TComponent's ownership and lifecycle: owners delete what they own, last created first;
 * a deleted component leaves its owner's list; LoadDescription marks components loading and calls
 * Loaded in creation order, then on the root; designing state reaches owned components from their
 * constructors on; ClassName names the most derived class; FindComponent searches only direct
 * children, ignoring case; and Construct calls AfterConstruction once the whole object exists.
 * TJournalled writes each create, loaded and destroy to a vector owned by the test, so tests can
 * compare the order of events.
 */
#include "forms/component.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Records what happens to it in a shared journal.
class TJournalled : public TComponent {
 public:
  // The journal is held by reference and must outlive the component. Loading() is already true
  // here when the component is made inside LoadDescription, which gives the " loading" suffix.
  TJournalled(TComponent* owner, std::string tag, std::vector<std::string>& journal)
      : TComponent(owner), FTag(std::move(tag)), FJournal(journal) {
    FJournal.push_back("create " + FTag + (Loading() ? " loading" : ""));
  }
  ~TJournalled() override { FJournal.push_back("destroy " + FTag); }
  // The base Loaded runs first, so the entry is written after TComponent has finished its own
  // loading work.
  void Loaded() override {
    TComponent::Loaded();
    FJournal.push_back("loaded " + FTag);
  }

 private:
  std::string FTag;
  std::vector<std::string>& FJournal;
};

// Behaves just like TJournalled under another class name, so ClassName can be checked through a
// base pointer.
class TDerivedJournalled : public TJournalled {
 public:
  using TJournalled::TJournalled;
};

// A component that a form designer has placed.
class TPlaced : public TComponent {
 public:
  // The state is set after TComponent's constructor has run, so only components that this one
  // later owns see it as designing.
  explicit TPlaced(TComponent* owner) : TComponent(owner) { SetState(csDesigning); }
};

}  // namespace

TEST(Component, OwnerDestroysWhatItOwnsLastFirst) {
  std::vector<std::string> journal;
  auto* root = new TJournalled(nullptr, "root", journal);
  new TJournalled(root, "a", journal);
  auto* b = new TJournalled(root, "b", journal);
  new TJournalled(b, "b1", journal);
  new TJournalled(root, "c", journal);
  // The creation entries are dropped so only destruction order is compared. Root's own destructor
  // body writes first, then c, then b, whose destruction includes b1, and finally a.
  journal.clear();
  delete root;
  EXPECT_EQ(journal, (std::vector<std::string>{"destroy root", "destroy c", "destroy b",
                                               "destroy b1", "destroy a"}));
}

TEST(Component, DestroyedComponentLeavesItsOwner) {
  std::vector<std::string> journal;
  TJournalled root(nullptr, "root", journal);
  auto* a = new TJournalled(&root, "a", journal);
  auto* b = new TJournalled(&root, "b", journal);
  delete a;
  ASSERT_EQ(root.ComponentCount(), 1);
  EXPECT_EQ(root.Components(0), b);
  // An index past the end gives nullptr.
  EXPECT_EQ(root.Components(1), nullptr);
  EXPECT_EQ(b->Owner(), &root);
}

TEST(Component, DescriptionLoadsInCreationOrderThenTheRoot) {
  std::vector<std::string> journal;
  TJournalled root(nullptr, "root", journal);
  TJournalled* before = new TJournalled(&root, "before", journal);
  TJournalled* a = nullptr;
  // "before" was made outside the description, so it gets no Loaded call and no loading mark.
  LoadDescription(&root, [&] {
    a = new TJournalled(&root, "a", journal);
    new TJournalled(&root, "b", journal);
    EXPECT_TRUE(a->Loading());
  });
  EXPECT_EQ(journal,
            (std::vector<std::string>{"create root", "create before", "create a loading",
                                      "create b loading", "loaded a", "loaded b", "loaded root"}));
  EXPECT_FALSE(a->Loading());
  EXPECT_FALSE(root.Loading());
  EXPECT_FALSE(before->Loading());
}

TEST(Component, ComponentCreatedOutsideADescriptionIsNotLoading) {
  std::vector<std::string> journal;
  TJournalled root(nullptr, "root", journal);
  auto* plain = new TJournalled(&root, "plain", journal);
  EXPECT_FALSE(plain->Loading());
  EXPECT_EQ(journal.back(), "create plain");
}

TEST(Component, WhatADesigningComponentCreatesIsDesigningFromItsConstructorOn) {
  TComponent root(nullptr);
  auto* placed = new TPlaced(&root);
  bool designingInConstructor = false;
  struct TProbe : TComponent {
    TProbe(TComponent* owner, bool& designing) : TComponent(owner) { designing = Designing(); }
  };
  auto* inner = new TProbe(placed, designingInConstructor);
  EXPECT_TRUE(designingInConstructor);
  EXPECT_TRUE(inner->Designing());
  EXPECT_FALSE(root.Designing());
  // A new child of the non-designing root is not designing; only placed's children inherit the
  // state.
  EXPECT_FALSE((new TComponent(&root))->Designing());
}

TEST(Component, ClassNameIsTheMostDerivedClass) {
  std::vector<std::string> journal;
  TJournalled base(nullptr, "base", journal);
  TDerivedJournalled derived(nullptr, "derived", journal);
  TComponent* asComponent = &derived;
  // The expected name includes the anonymous namespace, as it appears here.
  EXPECT_EQ(base.ClassName(), "(anonymous namespace)::TJournalled");
  EXPECT_EQ(asComponent->ClassName(), "(anonymous namespace)::TDerivedJournalled");
  TComponent plain(nullptr);
  EXPECT_EQ(plain.ClassName(), "TComponent");
}

TEST(Component, FindComponentLooksAmongTheDirectlyOwnedIgnoringCase) {
  TComponent root(nullptr);
  auto* child = new TComponent(&root);
  child->SetName("GenEdtWait");
  auto* grandchild = new TComponent(child);
  grandchild->SetName("Deeper");
  // The lookup matches regardless of case, but the grandchild "Deeper" is not found, because only
  // direct children are searched.
  EXPECT_EQ(root.FindComponent("genedtwait"), child);
  EXPECT_EQ(root.FindComponent("Deeper"), nullptr);
  EXPECT_EQ(root.FindComponent(""), nullptr);
}

TEST(Component, ConstructFinishesWithAfterConstructionOfTheWholeObject) {
  struct TBase : TComponent {
    using TComponent::TComponent;
    std::string Seen;
    void AfterConstruction() override { Seen = ClassName(); }
  };
  struct TDerived : TBase {
    using TBase::TBase;
  };
  // Construct hands back an owning raw pointer. Seen mentions TDerived because the virtual call
  // runs after TDerived's constructor has finished.
  std::unique_ptr<TDerived> made(Construct<TDerived>(nullptr));
  EXPECT_NE(made->Seen.find("TDerived"), std::string::npos);
}
