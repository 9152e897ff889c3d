#!/bin/sh
# Makes the mission voices and sounds from text and synthesis; run from this folder.
# Needs espeak-ng and sox. Output: 16-bit mono OGG at 22050 Hz, kept small.
set -e
voice() {  # voice NAME "TEXT"
    espeak-ng -v en-us+m3 -s 150 -p 35 -w "$1.raw.wav" "$2"
    # Radio-style band and a little grit, so it sounds like a police channel.
    sox "$1.raw.wav" -r 22050 -c 1 "$1.ogg" highpass 300 lowpass 3400 overdrive 6 gain -n -3
    rm "$1.raw.wav"
}
voice police_level01 "Police. The area is sealed. Move in and find the terrorists. Keep your head down."
