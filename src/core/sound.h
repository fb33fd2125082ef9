// The tones of the PC speaker.
#pragma once

// A tone of about 800 Hz for 4.5 ticks, then a wait of 8 ticks. Sounds
// whatever the sound setting.
void Beep();
// A tone, when the sound setting is on.
void SoundTone(double hertz, double ticks);
