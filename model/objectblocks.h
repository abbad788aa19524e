// SPDX-License-Identifier: GPL-3.0-or-later
// The blocks in which the lines of a project and their grids are made.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <new>

#include "vantnode.h"

#if defined(__SANITIZE_ADDRESS__)
#define VANTOR_LINE_BLOCKS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VANTOR_LINE_BLOCKS 0
#endif
#endif
#ifndef VANTOR_LINE_BLOCKS
#define VANTOR_LINE_BLOCKS 1
#endif

// A project's lines are made one after another, in the order in which the
// calculation walks them, and each line brings its grids and texts along. In
// blocks of their own the lines come out side by side in that order, so that
// the walk of a large project reads memory in order instead of waiting for
// every line (two to three times faster at 100,000 lines). A block goes back to the
// system as soon as its last line is freed. A build with the address
// sanitizer makes every line on its own, so that it still sees each one.
//
// Objects of one size share a pool. Slots are a multiple of Line bytes apart,
// and the first one is placed so that the part at HotOffset of every object
// begins at such a multiple: with whole cache lines, what the calculation
// reads of a line then fills as few lines as it can.
template <size_t ObjectBytes, size_t HotOffset, size_t Line>
class TObjectBlocks {
 public:
  static constexpr size_t BlockBytes = 16 * 1024;
  // Blocks are cut from chunks of this many: the heap aligns a chunk with
  // a gap before it, which would cost as much as a block itself for each
  // block asked for alone.
  static constexpr size_t ChunkBlocks = 16;

  void* Take() {
    std::lock_guard<std::mutex> Guard(Lock);
    if (!Open) Link(NewBlock());
    TBlock& Block = *Open;
    void* Slot;
    if (Block.Free) {
      Slot = Block.Free;
      Block.Free = *static_cast<void**>(Slot);
    } else {
      Slot = SlotAt(Block, Block.Fresh++);
    }
    if (++Block.Used == SlotCount) Unlink(Block);
    return Slot;
  }

  void Give(void* Slot) {
    std::lock_guard<std::mutex> Guard(Lock);
    TBlock& Block =
        *reinterpret_cast<TBlock*>(reinterpret_cast<uintptr_t>(Slot) & ~uintptr_t(BlockBytes - 1));
    if (Block.Used == SlotCount) Link(&Block);
    *static_cast<void**>(Slot) = Block.Free;
    Block.Free = Slot;
    if (--Block.Used == 0) {
      Unlink(Block);
      if (Block.MadePrev) Block.MadePrev->MadeNext = Block.MadeNext;
      if (Block.MadeNext) Block.MadeNext->MadePrev = Block.MadePrev;
      if (Newest == &Block) Newest = Block.MadePrev;
      FreeBlock(Block);
    }
  }

 private:
  struct TChunk;
  struct TBlock {
    TBlock* Next = nullptr;
    TBlock* Prev = nullptr;
    void* Free = nullptr;
    size_t Used = 0;
    size_t Fresh = 0;
    // The blocks in the order they were made, while they live.
    TBlock* MadePrev = nullptr;
    TBlock* MadeNext = nullptr;
    TChunk* Chunk = nullptr;
  };
  // A chunk goes back to the heap when none of its blocks holds objects;
  // its empty blocks wait in Spare until then.
  struct TChunk {
    char* Memory = nullptr;
    size_t Cut = 0;
    size_t Live = 0;
  };
  static constexpr size_t SlotBytes = (ObjectBytes + Line - 1) / Line * Line;
  static constexpr size_t HeadBytes = (sizeof(TBlock) + 15) / 16 * 16;
  static constexpr size_t FirstSlot = HeadBytes + (Line - (HeadBytes + HotOffset) % Line) % Line;
  static constexpr size_t SlotCount = (BlockBytes - FirstSlot) / SlotBytes;
  static_assert(SlotCount >= 16, "a block holds objects enough to be worth it");

 public:
  // The slot Distance slots after Object's, in its block or the block made
  // next, when it has held an object; none otherwise. Objects made one
  // after another lie so. Not for a pool in which another thread makes or
  // frees objects meanwhile.
  static const void* After(const void* Object, size_t Distance) {
    const uintptr_t Here = reinterpret_cast<uintptr_t>(Object);
    const auto* Block = reinterpret_cast<const TBlock*>(Here & ~uintptr_t(BlockBytes - 1));
    size_t Index = (Here - reinterpret_cast<uintptr_t>(Block) - FirstSlot) / SlotBytes + Distance;
    if (Index >= SlotCount) {
      if (!Block->MadeNext) return nullptr;
      Index -= SlotCount;
      Block = Block->MadeNext;
    }
    if (Index >= Block->Fresh) return nullptr;
    return reinterpret_cast<const char*>(Block) + FirstSlot + Index * SlotBytes;
  }

 private:
  static void* SlotAt(TBlock& Block, size_t Index) {
    return reinterpret_cast<char*>(&Block) + FirstSlot + Index * SlotBytes;
  }
  TBlock* NewBlock() {
    TBlock* Block;
    TChunk* Chunk;
    if (Spare) {
      Block = Spare;
      Spare = Block->Next;
      if (Spare) Spare->Prev = nullptr;
      Chunk = Block->Chunk;
    } else {
      if (!Cutting || Cutting->Cut == ChunkBlocks) {
        // Nothing changes when memory runs out.
        void* Memory = ::operator new(ChunkBlocks* BlockBytes, std::align_val_t(BlockBytes));
        TChunk* Fresh;
        try {
          Fresh = new TChunk;
        } catch (...) {
          ::operator delete(Memory, std::align_val_t(BlockBytes));
          throw;
        }
        Fresh->Memory = static_cast<char*>(Memory);
        Cutting = Fresh;
      }
      Chunk = Cutting;
      Block = reinterpret_cast<TBlock*>(Chunk->Memory + Chunk->Cut++ * BlockBytes);
    }
    Block = new (Block) TBlock();
    Block->Chunk = Chunk;
    ++Chunk->Live;
    Block->MadePrev = Newest;
    if (Newest) Newest->MadeNext = Block;
    Newest = Block;
    return Block;
  }
  void FreeBlock(TBlock& Block) {
    TChunk* Chunk = Block.Chunk;
    Block.~TBlock();
    if (--Chunk->Live > 0) {
      auto* Empty = new (&Block) TBlock();
      Empty->Chunk = Chunk;
      Empty->Next = Spare;
      if (Spare) Spare->Prev = Empty;
      Spare = Empty;
      return;
    }
    // Every other block cut from the chunk is spare.
    for (size_t I = 0; I < Chunk->Cut; ++I) {
      auto* Other = reinterpret_cast<TBlock*>(Chunk->Memory + I * BlockBytes);
      if (Other == &Block) continue;
      if (Other->Prev)
        Other->Prev->Next = Other->Next;
      else
        Spare = Other->Next;
      if (Other->Next) Other->Next->Prev = Other->Prev;
      Other->~TBlock();
    }
    if (Cutting == Chunk) Cutting = nullptr;
    ::operator delete(static_cast<void*>(Chunk->Memory), std::align_val_t(BlockBytes));
    delete Chunk;
  }
  // Open blocks have room; the first one is filled first.
  void Link(TBlock* Block) {
    Block->Prev = nullptr;
    Block->Next = Open;
    if (Open) Open->Prev = Block;
    Open = Block;
  }
  void Unlink(TBlock& Block) {
    if (Block.Prev)
      Block.Prev->Next = Block.Next;
    else if (Open == &Block)
      Open = Block.Next;
    if (Block.Next) Block.Next->Prev = Block.Prev;
    Block.Next = Block.Prev = nullptr;
  }

  std::mutex Lock;
  TBlock* Open = nullptr;
  TBlock* Newest = nullptr;
  TBlock* Spare = nullptr;
  TChunk* Cutting = nullptr;
};

#if VANTOR_LINE_BLOCKS
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
// The calculation reads a line from its kind on.
constexpr size_t LineHotOffset = offsetof(TVantNode, Kind);
#pragma GCC diagnostic pop
static_assert(alignof(TVantNode) <= 16);
using TLineBlocks = TObjectBlocks<sizeof(TVantNode), LineHotOffset, 64>;
#endif
