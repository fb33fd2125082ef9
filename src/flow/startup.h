// The start-up sequence: sprites, title picture, title screen, start-up files.
#pragma once

void RunStartup();
