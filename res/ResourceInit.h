#pragma once

// Registers the program's compiled-in images (":/png/N.png", ":/bmp/N.bmp", ":/icon/N.png").
// A program or test that links sorvantine_res calls this once before loading any of them; further
// calls do nothing.
void InitSorvantineResources();
