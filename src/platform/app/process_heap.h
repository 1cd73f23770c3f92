#pragma once

namespace hoopcraft::platform {

// How the process keeps its heap, where the C library lets a program say (glibc's malloc);
// elsewhere (the browser's) this does nothing.
class ProcessHeap {
 public:
  // For a long run, first thing in main. glibc gives a block a mapping of its own above a
  // threshold, and raises that threshold each time such a block is freed. A game frees large
  // blocks all the time (textures and vertex buffers in a software GL driver, made sounds, the
  // scene before), so blocks of up to several megabytes would soon be carved from the heap
  // itself, where what they leave when freed stays resident around whatever landed after them:
  // about 12 MB of the windowed game's. A fixed threshold keeps each such block in a mapping
  // that goes back to the system when it is freed.
  static void MapLargeBlocksApart();
};

}  // namespace hoopcraft::platform
