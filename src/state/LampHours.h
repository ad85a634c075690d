#pragma once
// Lamp running hours: the used mA·h of each channel's lamp in use, kept in the
// lamp register (table LampHistroy of the instrument configuration database).

// Sets LampHours of every channel in use from its lamp-in-use record. Returns
// false when the register cannot be read (database or table missing, a
// matching record whose usetime is empty or no number); channels read before
// the failure keep what was read.
bool LoadLampHours();
// Adds one measurement's use to LampHours of every channel in use: total lamp
// current x reading time (16-bit product) / 30 / 3600, in single precision.
void AddLampHours();
// Writes LampHours of every channel in use into its lamp-in-use record(s).
// Ends silently on any failure.
void SaveLampHours();
