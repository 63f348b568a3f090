#pragma once

// Registers the program's compiled-in images (":/png/N", ":/bmp/N", ":/icon/N"): those the start
// reads and the others, two resources under the same paths.
// A program or test that links sorvantine_res calls this once before loading any of them; further
// calls do nothing.
void InitSorvantineResources();
