#!/bin/sh
# Makes the mission voices and the enemies' shouts from text; run from this folder.
# Needs espeak-ng and sox. Output: 16-bit mono OGG at 22050 Hz, kept small, and voices.txt, the
# length of every enemy line in seconds (the game reads it to know when a line has ended).
set -e
voice() {  # voice NAME "TEXT"
    espeak-ng -v en-us+m3 -s 150 -p 35 -w "$1.raw.wav" "$2"
    # Radio-style band and a little grit, so it sounds like a police channel.
    sox "$1.raw.wav" -r 22050 -c 1 "$1.ogg" highpass 300 lowpass 3400 overdrive 6 gain -n -3
    rm "$1.raw.wav"
}
voice police_level01 "Police. The area is sealed. Move in and find the terrorists. Keep your head down."

# Enemy shouts: rough, fast and a little distorted; several voices so a squad does not sound alike.
: > voices.txt
shout() {  # shout NAME VOICE PITCH SPEED "TEXT"
    espeak-ng -v "$2" -s "$4" -p "$3" -a 180 -w "$1.raw.wav" "$5"
    sox "$1.raw.wav" -r 22050 -c 1 "$1.ogg" gain -8 highpass 150 lowpass 5000 overdrive 10 reverb 20 30 \
        silence 1 0.01 1% reverse silence 1 0.01 1% reverse gain -n -2
    rm "$1.raw.wav"
    echo "$1 $(soxi -D "$1.ogg")" >> voices.txt
}
shout enemy_contact_0 en-us+m1 30 175 "Contact!"
shout enemy_contact_1 en-gb+m4 25 180 "There he is!"
shout enemy_contact_2 en-us+m7 40 170 "Over there!"
shout enemy_reload_0 en-us+m1 30 185 "Reloading!"
shout enemy_reload_1 en-gb+m4 25 190 "Cover me, reloading!"
shout enemy_hit_0 en-us+m7 55 200 "Agh!"
shout enemy_hit_1 en-us+m1 45 210 "Ugh!"
shout enemy_hit_2 en-gb+m4 60 200 "Argh!"
shout enemy_cover_0 en-us+m1 30 180 "Taking fire!"
shout enemy_cover_1 en-gb+m4 25 185 "Moving to cover!"
shout enemy_death_0 en-us+m7 20 120 "Aaaagh"
shout enemy_death_1 en-us+m1 15 110 "Nooo"
shout enemy_grenade_0 en-us+m7 40 200 "Grenade!"
