/*
 * Checks the entries that let a Ref notice its object has died. An object and the Refs to it share
 * one counted entry; the object's death marks the entry dead, and the last handle to go returns it
 * for reuse. The free count covers entries from the whole process, so tests compare it with a
 * snapshot taken beforehand instead of a fixed number. The last test does the same while several
 * threads copy and drop Refs.
 */
#include "Engine/Core/Lifetime.h"
#include "Engine/Core/Object.h"

#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

using namespace Engine;

namespace {

struct Thing : Object {
    int value = 7;
};

// Handles to the entry: the object's own one plus every Ref.
uint32_t Count(const Object& obj) {
    // Asking must not add a handle of its own: an object without Refs reads 1.
    return obj.Life()->RefCount();
}

} // namespace

TEST(LifetimeTest, RefOutlivingItsObjectReadsNullAndHoldsTheEntryUntilItGoes) {
    auto thing = std::make_unique<Thing>();
    // A plain pointer that holds no count. It may be read after the object dies only while ref or
    // base still keeps the entry.
    Lifetime* entry = thing->Life().get();
    Ref<Thing> ref(thing.get());
    Ref<Object> base(ref);
    ASSERT_EQ(ref.Get(), thing.get());
    EXPECT_EQ(ref->value, 7);
    EXPECT_TRUE(base == thing.get());
    // The object's own handle, ref and base.
    EXPECT_EQ(entry->RefCount(), 3u);

    const LifeSlabStats before = GetLifeSlabStats();
    // Drops the object's handle, taking the count from 3 to 2, so the entry is dead but not yet
    // free.
    thing.reset();
    EXPECT_EQ(ref.Get(), nullptr);
    EXPECT_FALSE(ref);
    EXPECT_EQ(base.Get(), nullptr);
    EXPECT_TRUE(ref == base) << "two dead refs compare equal, as two nulls";
    EXPECT_FALSE(entry->IsAlive());
    EXPECT_EQ(entry->RefCount(), 2u) << "the dead entry stays while refs hold it";
    EXPECT_EQ(GetLifeSlabStats().free, before.free);

    ref.Reset();
    // Base is still holding on, so the count is 1 and nothing has been returned.
    EXPECT_EQ(GetLifeSlabStats().free, before.free);
    base = nullptr;
    EXPECT_EQ(GetLifeSlabStats().free, before.free + 1) << "the last ref gave the entry back";
}

TEST(LifetimeTest, CopiesMovesAndResetsKeepTheCountRight) {
    // One object serves all the cases, so each has to bring the count back to 1 when its Refs go;
    // the ASSERT in the loop catches one that does not.
    Thing thing;
    struct Case {
        const char* name;
        void (*act)(Ref<Thing>& a, Ref<Thing>& b); // a holds the thing, b is empty
        // A copy adds a handle and a move only passes it on: object, a and b make 3 after a copy,
        // object and b make 2 after a move.
        uint32_t count;                            // handles after, with the object's own
        bool aHolds, bHolds;
    };
    // In the self cases *&a is still a, which must keep its hold. The fifty copies in the last
    // case raise the count for a moment, and it must fall back to 2.
    const Case cases[] = {
        {"copy construct", [](Ref<Thing>& a, Ref<Thing>& b) { b = Ref<Thing>(a); }, 3, true, true},
        {"copy assign", [](Ref<Thing>& a, Ref<Thing>& b) { b = a; }, 3, true, true},
        {"move construct", [](Ref<Thing>& a, Ref<Thing>& b) { b = Ref<Thing>(std::move(a)); }, 2, false,
         true},
        {"move assign", [](Ref<Thing>& a, Ref<Thing>& b) { b = std::move(a); }, 2, false, true},
        {"self copy", [](Ref<Thing>& a, Ref<Thing>&) { a = *&a; }, 2, true, false},
        {"self move", [](Ref<Thing>& a, Ref<Thing>&) { a = std::move(*&a); }, 2, true, false},
        {"copy empty over held", [](Ref<Thing>& a, Ref<Thing>& b) { a = b; }, 1, false, false},
        {"reset", [](Ref<Thing>& a, Ref<Thing>&) { a.Reset(); }, 1, false, false},
        {"copy then drop", [](Ref<Thing>& a, Ref<Thing>&) { std::vector<Ref<Thing>> many(50, a); }, 2, true,
         false},
    };
    for (const Case& c : cases) {
        Ref<Thing> a(&thing), b;
        ASSERT_EQ(Count(thing), 2u) << c.name;
        c.act(a, b);
        EXPECT_EQ(Count(thing), c.count) << c.name;
        EXPECT_EQ(a.Get() == &thing, c.aHolds) << c.name;
        EXPECT_EQ(b.Get() == &thing, c.bHolds) << c.name;
    }
    EXPECT_EQ(Count(thing), 1u);
}

TEST(LifetimeTest, EntriesAreReusedOnlyAfterTheLastRefGoes) {
    auto first = std::make_unique<Thing>();
    Lifetime* entry = first->Life().get();
    Ref<Thing> ref(first.get());
    first.reset();

    // While the ref holds the dead entry, new objects get others and the ref stays null.
    std::vector<std::unique_ptr<Thing>> others;
    for (int i = 0; i < 100; ++i) {
        others.push_back(std::make_unique<Thing>());
        ASSERT_NE(others.back()->Life().get(), entry);
    }
    EXPECT_EQ(ref.Get(), nullptr);

    // Nothing may make or destroy an object between this and the next line, or another one could
    // take the freed entry.
    ref.Reset();
    auto next = std::make_unique<Thing>();
    EXPECT_EQ(next->Life().get(), entry) << "the freed entry is the next one handed out";
    EXPECT_TRUE(next->IsAlive());
    EXPECT_EQ(Count(*next), 1u);

    // Objects made one after the other get neighbouring entries: their lives share cache lines.
    others.clear();
    // The first freeBefore objects use up the entries now free, which may come in any order. Only
    // the 16 made after them are checked for neighbouring addresses.
    const size_t freeBefore = GetLifeSlabStats().free;
    std::vector<std::unique_ptr<Thing>> run;
    for (size_t i = 0; i < freeBefore + 16; ++i)
        run.push_back(std::make_unique<Thing>());
    const Lifetime* a = run[run.size() - 16]->Life().get();
    for (size_t i = 1; i < 16; ++i)
        EXPECT_EQ(run[run.size() - 16 + i]->Life().get(), a + i);
}

TEST(LifetimeTest, RefsCopiedAndDroppedOnSeveralThreadsStayConsistent) {
    constexpr int THREADS = 4;
    constexpr int OBJECTS = 64;
    constexpr int ROUNDS = 2000;
    std::vector<std::unique_ptr<Thing>> things;
    std::vector<Ref<Thing>> refs;
    for (int i = 0; i < OBJECTS; ++i) {
        things.push_back(std::make_unique<Thing>());
        refs.emplace_back(things.back().get());
    }
    const LifeSlabStats before = GetLifeSlabStats();

    // Every thread copies the same refs and drops them; half the objects die meanwhile, their
    // refs then read null on every thread, and the last copy of a dead one may go on any thread.
    std::vector<std::vector<Ref<Thing>>> kept(THREADS);
    // Each thread writes only its own slot of kept, which has its full size before they start, so
    // no lock is needed. The refs vector itself is only read.
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t)
        threads.emplace_back([&refs, &kept, t] {
            std::vector<Ref<Thing>> local;
            for (int round = 0; round < ROUNDS; ++round) {
                for (const Ref<Thing>& ref : refs)
                    local.push_back(ref);
                // The moved Ref lets go at the end of the round. It is the copy of the last
                // object, so each round leaves 63 of the 64 copies in local.
                Ref<Thing> moved = std::move(local.back());
                local.pop_back();
                // The last clearing is in round 1995. Rounds 1996 to 1999 then leave 4 × 63 = 252
                // Refs for each thread to hand over.
                if (round % 7 == 0) local.clear();
            }
            kept[t] = std::move(local);
        });
    // Destroys the 32 even-numbered objects while the threads may still be copying Refs to them.
    for (int i = 0; i < OBJECTS; i += 2)
        things[i].reset();
    // Counts and kept are steady only once every thread has finished.
    for (std::thread& thread : threads)
        thread.join();

    for (int i = 0; i < OBJECTS; ++i) {
        const bool alive = (i % 2) != 0;
        EXPECT_EQ(refs[i].Get() != nullptr, alive) << i;
        // Dead Refs compare equal to one another, so counting matches would mean nothing for
        // these.
        if (!alive) continue;
        uint32_t copies = 2; // the object's own handle and refs[i]
        for (const auto& local : kept)
            for (const Ref<Thing>& ref : local)
                copies += ref == refs[i] ? 1 : 0;
        // Object 1, for example, has 2 + 4 threads × 4 rounds = 18 handles, while object 63, whose
        // copies were moved away, has 2.
        EXPECT_EQ(Count(*things[i]), copies) << i;
    }
    EXPECT_EQ(GetLifeSlabStats().free, before.free) << "dead entries are still held by refs";
    kept.clear();
    refs.clear();
    EXPECT_EQ(GetLifeSlabStats().free, before.free + OBJECTS / 2) << "each dead entry freed once";
    things.clear();
    EXPECT_EQ(GetLifeSlabStats().free, before.free + OBJECTS);
    // Copying Refs shares existing entries, so all that traffic added none.
    EXPECT_EQ(GetLifeSlabStats().entries, before.entries);
}
