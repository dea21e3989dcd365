// SPDX-License-Identifier: GPL-3.0-or-later
#include "critical/EffectTexts.h"

#include <array>

namespace {
// The effect texts of critical hits, by number; the effect tables refer to them.
//
// How an effect text is written, so that a referee can apply it at a glance:
// - One line of clauses joined by commas, in this order: the wound (what is struck
//   and how, with any lasting loss such as "arm useless" or "permanent loss of 1 Int"),
//   movement, attacks (penalties, lost attacks, weapon or shield dropped), the bleeding
//   grade, knockdown, stun or unconsciousness with its duration, the save, and last
//   0 hit points or death.
// - Bleeding is always graded: "minor bleeding", "major bleeding", "severe bleeding";
//   blunt hits grade it the same way as "minor internal bleeding" and so on.
// - Movement: "2/3 move", "1/2 move", "1/3 move", "1/4 move" or "no move". In the
//   leg-or-wing tables a wing hit that stops flight says "fliers grounded"; once a
//   band grounds fliers, every higher band does too, up to 0 hit points or death.
// - Tails: the movement of snakelike and fishlike creatures is given as
//   "snakelike or fishlike creatures 1/2 move"; other creatures only lose tail attacks.
//   A tail that is severed or destroyed takes its attacks with it: "no tail attacks
//   for good".
// - Penalties name their target and their duration: "-2 to attacks for 1d4 rounds",
//   "-4 to bite attacks until healed"; lost attacks likewise: "no tail attacks for
//   1d4 rounds", "no gaze attacks until healed".
// - "stunned 1 round", "stunned 1d3 rounds"; "unconscious 1d6 rounds", "unconscious
//   until healed", or, for a dying target, "unconscious and dies in 1d6 rounds unless
//   healed". "reduced to 0 hit points" comes with "unconscious until healed".
// - Armour: only texts shown for humanoids alone speak of armour, helm or gauntlet,
//   and only as a last clause "; if no armor, also ...", which adds to what every
//   target suffers. Everything before it holds for an armoured target as well, and
//   is already no milder than the band below. Animals and monsters wear none.
// - A text shared by slashing and piercing tables names a wound both can make
//   ("wounded", "destroyed"), not "slashed", "cut", "pierced" or "broken".
// - A penalty that outlasts a few rounds without attacks says so: "no attacks for
//   1d4 rounds, then -2 to attacks until healed".
// - Whatever a text leaves untimed (movement, a useless limb, lost speech, fliers
//   grounded) lasts until healed; the Bloodwork guide says so once for all texts.
// - Within a table, no band reads milder than the band below it, for an armoured
//   target as for an unarmoured one: movement, bleeding and stun never ease, a
//   knockdown or a dropped weapon or shield holds until another clause rises in
//   its place (a knockdown also until the target cannot move), no kind of attack
//   is hindered less, a lasting penalty never gives way to a few rounds without
//   attacks, a save vs. death or retreat and lost speech stay until the target is
//   out of the fight, and a permanent loss of an ability stays through a knockout
//   too. The top band is the severity-12 text "with tripple damage dice".
// clang-format off
constexpr std::array<const char*, kEffectTextCount> kEffectTexts = {
    /*   1 */ "No unusual effect",
    /*   2 */ "Leg struck, minor bleeding",
    /*   3 */ "Leg gashed, 2/3 move, minor bleeding",
    /*   4 */ "Thigh gashed, 2/3 move, major bleeding",
    /*   5 */ "Armor damaged; leg injured if target has no leg armor, 1/2 move, major bleeding",
    /*   6 */ "Knee slashed, 1/2 move, -2 to attacks for 1d4 rounds, major bleeding, knocked down",
    /*   7 */ "Hamstring cut, 1/3 move, -2 to attacks until healed, severe bleeding, knocked down",
    /*   8 */ "Leg severed at the knee, no move, weapon or shield dropped, -2 to attacks until healed, severe bleeding,"
              " knocked down, stunned 1d3 rounds",
    /*   9 */ "Leg severed at the thigh, no move, weapon or shield dropped, severe bleeding, unconscious 1d6 rounds",
    /*  10 */ "Leg severed at the hip, no move, severe bleeding, reduced to 0 hit points and unconscious until healed",
    /*  11 */ "Leg severed at the hip, no move, severe bleeding, reduced to 0 hit points and unconscious until healed,"
              " with tripple damage dice",
    /*  12 */ "Abdomen grazed, minor bleeding",
    /*  13 */ "Belly cut, -2 to attacks for 1 round, minor bleeding",
    /*  14 */ "Belly slashed, -2 to attacks for 1d3 rounds, major bleeding; if no armor, also stunned 1 round",
    /*  15 */ "Abdomen wounded, 2/3 move, -2 to attacks for 1d4 rounds, major bleeding, stunned 1 round",
    /*  16 */ "Abdomen badly wounded, 1/2 move, -2 to attacks for 1d4 rounds, major bleeding, stunned 1 round",
    /*  17 */ "Deep abdominal wound, 1/2 move, -4 to attacks until healed, severe bleeding, stunned 1d3 rounds",
    /*  18 */ "Belly laid open, 1/4 move, no attacks for 1d6 rounds, then -4 to attacks until healed, severe bleeding,"
              " stunned 1d3 rounds",
    /*  19 */ "Abdomen gravely wounded, no move, severe bleeding, reduced to 0 hit points and unconscious until healed",
    /*  20 */ "Abdomen destroyed, victim killed",
    /*  21 */ "Abdomen destroyed, victim killed with tripple damage dice",
    /*  22 */ "Torso grazed, minor bleeding",
    /*  23 */ "Chest cut, -2 to attacks for 1 round, minor bleeding",
    /*  24 */ "Chest slashed, -2 to attacks for 1d3 rounds, major bleeding; if no armor, also stunned 1 round",
    /*  25 */ "Shoulder and chest slashed, shield dropped, -2 to attacks for 1d4 rounds, major bleeding, stunned 1"
              " round",
    /*  26 */ "Wound between the ribs, 2/3 move, -2 to attacks for 1d4 rounds, major bleeding, stunned 1d3 rounds",
    /*  27 */ "Collarbone cut through, arm useless, 2/3 move, weapon or shield dropped, -2 to attacks until healed,"
              " severe bleeding, stunned 1d3 rounds",
    /*  28 */ "Torso badly wounded, 1/2 move, -4 to attacks until healed, severe bleeding, stunned 1d4 rounds",
    /*  29 */ "Lungs and great vessels wounded, no move, severe bleeding, reduced to 0 hit points and unconscious"
              " until healed",
    /*  30 */ "Heart or lungs destroyed, victim killed",
    /*  31 */ "Heart or lungs destroyed, victim killed with tripple damage dice",
    /*  32 */ "Arm struck, minor bleeding",
    /*  33 */ "Arm wounded, -2 to attacks for 1 round, minor bleeding",
    /*  34 */ "Arm injured, -2 to attacks for 1d4 rounds, major bleeding; if no armor, also weapon or shield dropped",
    /*  35 */ "Forearm slashed to the bone, weapon or shield dropped, -2 to attacks for 1d4 rounds, major bleeding",
    /*  36 */ "Fingers cut off, weapon or shield dropped, -2 to attacks until healed, severe bleeding",
    /*  37 */ "Elbow cut through, arm useless, weapon or shield dropped, -2 to attacks until healed, severe bleeding,"
              " stunned 1 round",
    /*  38 */ "Arm crippled, arm useless, weapon or shield dropped, -4 to attacks until healed, severe bleeding,"
              " stunned 1d3 rounds",
    /*  39 */ "Arm severed at the elbow, weapon or shield dropped, severe bleeding, unconscious 1d6 rounds",
    /*  40 */ "Arm severed at the shoulder, severe bleeding, reduced to 0 hit points and unconscious until healed",
    /*  41 */ "Arm severed at the shoulder, severe bleeding, reduced to 0 hit points and unconscious until healed with"
              " tripple damage dice",
    /*  42 */ "Head grazed, minor bleeding",
    /*  43 */ "Head struck, -2 to attacks for 1 round, minor bleeding; if no helm, also stunned 1 round",
    /*  44 */ "Face slashed, -2 to attacks for 1d3 rounds, major bleeding, stunned 1 round",
    /*  45 */ "Ear severed, permanent loss of 1 Cha, -2 to attacks for 1d4 rounds, major bleeding, stunned 1d3 rounds",
    /*  46 */ "Eye destroyed, -4 to attacks until healed, major bleeding, stunned 1d3 rounds",
    /*  47 */ "Jaw and tongue wounded, cannot speak or cast spells, -4 to attacks until healed, severe bleeding,"
              " stunned 1d4 rounds",
    /*  48 */ "Throat cut, cannot speak, severe bleeding, unconscious and dies in 1d6 rounds unless healed",
    /*  49 */ "Wound reaches the brain, severe bleeding, unconscious and dies in 1d3 rounds unless healed",
    /*  50 */ "Head destroyed, victim killed",
    /*  51 */ "Head destroyed, victim killed with tripple damage dice",
    /*  52 */ "Leg or wing struck, minor bleeding",
    /*  53 */ "Leg or wing wounded, 2/3 move, minor bleeding",
    /*  54 */ "Leg or wing badly wounded, 2/3 move, -2 to attacks for 1d3 rounds, major bleeding",
    /*  55 */ "Leg or wing joint wounded, 1/2 move, fliers grounded, -2 to attacks for 1d3 rounds, major bleeding",
    /*  56 */ "Tendon cut, 1/3 move, fliers grounded, -2 to attacks for 1d4 rounds, major bleeding",
    /*  57 */ "Foot, claw or wing tip severed, 1/4 move, fliers grounded, -2 to attacks until healed, severe bleeding",
    /*  58 */ "Leg or wing cut to the bone, no move, fliers grounded, -4 to attacks until healed, severe bleeding,"
              " stunned 1 round",
    /*  59 */ "Leg or wing maimed, no move, fliers grounded, no attacks for 1d4 rounds, then -4 to attacks until"
              " healed, severe bleeding, stunned 1d4 rounds",
    /*  60 */ "Leg or wing severed, no move, severe bleeding, reduced to 0 hit points and unconscious until healed",
    /*  61 */ "Leg or wing severed, no move, severe bleeding, reduced to 0 hit points and unconscious until healed"
              " with tripple damage dice",
    /*  62 */ "Tail struck, -2 to tail attacks for 1 round, minor bleeding",
    /*  63 */ "Tail wounded, snakelike or fishlike creatures 2/3 move, -2 to tail attacks for 1d4 rounds, minor"
              " bleeding",
    /*  64 */ "Tail slashed, snakelike or fishlike creatures 1/2 move, no tail attacks for 1d4 rounds, major bleeding",
    /*  65 */ "Tail severed halfway, snakelike or fishlike creatures 1/3 move, no tail attacks for good, severe"
              " bleeding, stunned 1 round",
    /*  66 */ "Tail severed at the base, snakelike or fishlike creatures no move, no tail attacks for good, severe"
              " bleeding, stunned 1d4 rounds",
    /*  67 */ "Tail severed at the base, snakelike or fishlike creatures no move, no tail attacks for good, severe"
              " bleeding, stunned 1d4 rounds with tripple damage dice",
    /*  68 */ "Belly wounded, 2/3 move, minor bleeding",
    /*  69 */ "Flank slashed, 2/3 move, -2 to attacks for 1d3 rounds, major bleeding",
    /*  70 */ "Belly slashed deeply, 1/2 move, -2 to attacks for 1d4 rounds, major bleeding",
    /*  71 */ "Belly cut open, 1/2 move, -2 to attacks for 1d4 rounds, severe bleeding, stunned 1 round",
    /*  72 */ "Abdomen badly wounded, 1/3 move, -2 to attacks until healed, severe bleeding, stunned 1 round, save vs."
              " death or retreat",
    /*  73 */ "Gut wound, 1/4 move, -4 to attacks until healed, severe bleeding, stunned 1d3 rounds, save vs. death or"
              " retreat",
    /*  74 */ "Vitals gravely wounded, no move, severe bleeding, reduced to 0 hit points and unconscious until healed",
    /*  75 */ "Vitals destroyed, creature killed outright",
    /*  76 */ "Vitals destroyed, creature killed outright with tripple damage dice",
    /*  77 */ "Chest wounded, 2/3 move, minor bleeding",
    /*  78 */ "Shoulder slashed, 2/3 move, -2 to bite attacks for 1d4 rounds, major bleeding",
    /*  79 */ "Chest slashed through the hide, 1/2 move, -2 to attacks for 1d4 rounds, major bleeding",
    /*  80 */ "Ribs cut through, 1/3 move, -4 to attacks until healed, severe bleeding, stunned 1d4 rounds",
    /*  81 */ "Lung wounded, 1/4 move, -4 to attacks until healed, severe bleeding, stunned 1d6 rounds",
    /*  82 */ "Chest laid open, no move, severe bleeding, reduced to 0 hit points and unconscious until healed",
    /*  83 */ "Snout or beak wounded, -2 to bite attacks for 1d4 rounds, minor bleeding",
    /*  84 */ "Ear or horn cut away, -2 to attacks for 1d4 rounds, major bleeding, stunned 1 round",
    /*  85 */ "Snout or beak slashed, -2 to attacks for 1d4 rounds, no bite attacks for 1d4 rounds, major bleeding,"
              " stunned 1 round",
    /*  86 */ "Eye slashed out, -4 to attacks until healed, major bleeding, stunned 1d3 rounds",
    /*  87 */ "Jaw cut open, -4 to attacks until healed, no bite attacks until healed, severe bleeding, stunned 1d4"
              " rounds, save vs. death or retreat",
    /*  88 */ "Throat slashed, severe bleeding, unconscious and dies in 1d6 rounds unless healed",
    /*  89 */ "Brain wounded through the skull, severe bleeding, unconscious and dies in 1d3 rounds unless healed",
    /*  90 */ "Tail gashed, snakelike or fishlike creatures 1/2 move, no tail attacks for 1d4 rounds, major bleeding,"
              " stunned 1 round",
    /*  91 */ "Tail cut to the bone, snakelike or fishlike creatures 1/3 move, no tail attacks until healed, severe"
              " bleeding, stunned 1d3 rounds",
    /*  92 */ "Tail severed, snakelike or fishlike creatures no move, no tail attacks for good, severe bleeding,"
              " stunned 1d6 rounds",
    /*  93 */ "Tail severed, snakelike or fishlike creatures no move, no tail attacks for good, severe bleeding,"
              " stunned 1d6 rounds with tripple damage dice",
    /*  94 */ "Scales or hide cut, 2/3 move, minor bleeding",
    /*  95 */ "Hide gashed, 1/2 move, -2 to attacks for 1d4 rounds, major bleeding",
    /*  96 */ "Belly slashed, 1/3 move, -2 to attacks for 1d4 rounds, severe bleeding, stunned 1 round",
    /*  97 */ "Vitals wounded, 1/4 move, no attacks for 1d4 rounds, then -2 to attacks until healed, severe bleeding,"
              " stunned 1d3 rounds, save vs. death or retreat",
    /*  98 */ "Vital organs wounded, 1/4 move, no attacks for 1d4 rounds, then -2 to attacks until healed, severe"
              " bleeding, stunned 1d3 rounds, save vs. death or retreat",
    /*  99 */ "Hide over the chest wounded, -2 to attacks for 1 round, minor bleeding",
    /* 100 */ "Shoulder wounded, 2/3 move, -2 to attacks for 1d4 rounds, major bleeding",
    /* 101 */ "Breastbone cut, 1/2 move, -4 to attacks for 1d4 rounds, major bleeding, stunned 1d3 rounds",
    /* 102 */ "Ribs and lung cut through, 1/4 move, -4 to attacks until healed, severe bleeding, stunned 1d4 rounds",
    /* 103 */ "Chest cavity breached, no move, severe bleeding, reduced to 0 hit points and unconscious until healed",
    /* 104 */ "Brow grazed, minor bleeding",
    /* 105 */ "Head wounded, -2 to attacks for 1d3 rounds, minor bleeding, stunned 1 round",
    /* 106 */ "Snout or beak wounded, -2 to attacks for 1d4 rounds, no bite attacks for 1d4 rounds, major bleeding,"
              " stunned 1d3 rounds",
    /* 107 */ "Eye lost, -4 to attacks until healed, no gaze attacks until healed, major bleeding, stunned 1d3 rounds",
    /* 108 */ "Neck and face slashed, -4 to attacks until healed, no gaze attacks until healed, severe bleeding,"
              " stunned 1d4 rounds, save vs. death or retreat",
    /* 109 */ "Throat destroyed, severe bleeding, unconscious and dies in 1d6 rounds unless healed",
    /* 110 */ "Thigh nicked, minor bleeding",
    /* 111 */ "Calf pierced, 2/3 move, minor bleeding",
    /* 112 */ "Knee pierced, 1/3 move, -2 to attacks for 1d4 rounds, major bleeding",
    /* 113 */ "Thigh run through, 1/3 move, -2 to attacks until healed, severe bleeding, knocked down",
    /* 114 */ "Kneecap destroyed, no move, -2 to attacks until healed, severe bleeding, knocked down, stunned 1 round",
    /* 115 */ "Hip broken, no move, severe bleeding, unconscious 1d6 rounds",
    /* 116 */ "Leg destroyed, artery pierced, no move, severe bleeding, reduced to 0 hit points and unconscious until"
              " healed",
    /* 117 */ "Leg destroyed, artery pierced, no move, severe bleeding, reduced to 0 hit points and unconscious until"
              " healed with tripple damage dice",
    /* 118 */ "Side pierced, -2 to attacks for 1 round, minor bleeding",
    /* 119 */ "Stomach struck, victim doubled over, 2/3 move, -2 to attacks for 1d4 rounds, minor bleeding, stunned 1"
              " round",
    /* 120 */ "Gut pierced through, 1/4 move, no attacks for 1d6 rounds, then -4 to attacks until healed, severe"
              " bleeding, stunned 1d4 rounds",
    /* 121 */ "Shoulder pierced, -2 to attacks for 1 round, minor bleeding",
    /* 122 */ "Chest pierced, -2 to attacks for 1d3 rounds, major bleeding; if no armor, also stunned 1 round",
    /* 123 */ "Collarbone broken, weapon or shield dropped, -2 to attacks for 1d4 rounds, major bleeding, stunned 1"
              " round",
    /* 124 */ "Shoulder blade broken, 1/2 move, -4 to attacks until healed, severe bleeding, stunned 1d3 rounds",
    /* 125 */ "Forearm pierced through, weapon or shield dropped, -2 to attacks for 1d4 rounds, major bleeding",
    /* 126 */ "Hand pierced, weapon or shield dropped, -2 to attacks for 1d6 rounds, major bleeding, stunned 1 round",
    /* 127 */ "Elbow broken, arm useless, weapon or shield dropped, -2 to attacks until healed, severe bleeding,"
              " stunned 1d3 rounds",
    /* 128 */ "Shoulder joint destroyed, arm useless, weapon or shield dropped, severe bleeding, unconscious 1d6"
              " rounds",
    /* 129 */ "Arm destroyed, artery pierced, severe bleeding, reduced to 0 hit points and unconscious until healed",
    /* 130 */ "Arm destroyed, artery pierced, severe bleeding, reduced to 0 hit points and unconscious until healed"
              " with tripple damage dice",
    /* 131 */ "Cheek pierced, -2 to attacks for 1d3 rounds, major bleeding, stunned 1 round",
    /* 132 */ "Temple pierced, -2 to attacks for 1d4 rounds, major bleeding, stunned 1d3 rounds",
    /* 133 */ "Throat pierced, cannot speak, severe bleeding, unconscious and dies in 1d6 rounds unless healed",
    /* 134 */ "Leg or wing pierced, 2/3 move, -2 to attacks for 1d3 rounds, major bleeding",
    /* 135 */ "Leg or wing pierced through, 1/3 move, fliers grounded, -2 to attacks for 1d4 rounds, major bleeding",
    /* 136 */ "Leg or wing bone broken, 1/4 move, fliers grounded, -2 to attacks until healed, severe bleeding,"
              " stunned 1 round",
    /* 137 */ "Knee or wing joint destroyed, no move, fliers grounded, -4 to attacks until healed, severe bleeding,"
              " stunned 1 round",
    /* 138 */ "Leg or wing destroyed, no move, severe bleeding, reduced to 0 hit points and unconscious until healed",
    /* 139 */ "Leg or wing destroyed, no move, severe bleeding, reduced to 0 hit points and unconscious until healed"
              " with tripple damage dice",
    /* 140 */ "Tail pierced through, snakelike or fishlike creatures 1/2 move, no tail attacks for 1d6 rounds, major"
              " bleeding",
    /* 141 */ "Tail bones broken, snakelike or fishlike creatures 1/4 move, no tail attacks until healed, severe"
              " bleeding, stunned 1 round",
    /* 142 */ "Tail destroyed, snakelike or fishlike creatures no move, no tail attacks for good, severe bleeding,"
              " stunned 1d6 rounds",
    /* 143 */ "Tail wholly destroyed, snakelike or fishlike creatures no move, no tail attacks for good, severe"
              " bleeding, stunned 1d6 rounds with tripple damage dice",
    /* 144 */ "Flank pierced, 2/3 move, -2 to attacks for 1d3 rounds, major bleeding",
    /* 145 */ "Belly pierced, 1/2 move, -2 to attacks for 1d4 rounds, major bleeding",
    /* 146 */ "Belly pierced deeply, 1/2 move, -2 to attacks for 1d4 rounds, severe bleeding, stunned 1 round",
    /* 147 */ "Shoulder pierced, 2/3 move, -2 to attacks for 1d4 rounds, major bleeding",
    /* 148 */ "Chest pierced through the hide, 1/2 move, -2 to attacks for 1d4 rounds, major bleeding",
    /* 149 */ "Ribs broken, 1/2 move, -2 to attacks for 1d4 rounds, severe bleeding, stunned 1d3 rounds",
    /* 150 */ "Lung pierced, 1/3 move, -4 to attacks until healed, severe bleeding, stunned 1d3 rounds, save vs. death"
              " or retreat",
    /* 151 */ "Both lungs pierced, 1/4 move, -4 to attacks until healed, severe bleeding, stunned 1d4 rounds, save vs."
              " death or retreat",
    /* 152 */ "Heart grazed, no move, severe bleeding, reduced to 0 hit points and unconscious until healed",
    /* 153 */ "Snout or beak grazed, minor bleeding",
    /* 154 */ "Ear or horn pierced, -2 to attacks for 1d4 rounds, major bleeding, stunned 1 round",
    /* 155 */ "Eye pierced and destroyed, -4 to attacks until healed, major bleeding, stunned 1d4 rounds",
    /* 156 */ "Jaw broken, -4 to attacks until healed, no bite attacks until healed, severe bleeding, stunned 1d4"
              " rounds, save vs. death or retreat",
    /* 157 */ "Leg or wing pierced deeply, 1/2 move, fliers grounded, -2 to attacks for 1d4 rounds, major bleeding",
    /* 158 */ "Leg or wing run through, 1/3 move, fliers grounded, -2 to attacks for 1d4 rounds, major bleeding,"
              " stunned 1 round",
    /* 159 */ "Knee or wing joint broken, no move, fliers grounded, -4 to attacks until healed, severe bleeding,"
              " stunned 1 round",
    /* 160 */ "Hip or wing root destroyed, no move, fliers grounded, no attacks for 1d4 rounds, then -4 to attacks"
              " until healed, severe bleeding, stunned 1d4 rounds",
    /* 161 */ "Leg or wing destroyed, no move, severe bleeding, monster reduced to 0 hit points and unconscious until"
              " healed with tripple damage dice",
    /* 162 */ "Tail pierced, snakelike or fishlike creatures 2/3 move, -2 to tail attacks for 1d4 rounds, minor"
              " bleeding, stunned 1 round",
    /* 163 */ "Tail run through, snakelike or fishlike creatures 1/2 move, no tail attacks for 1d4 rounds, major"
              " bleeding, stunned 1 round",
    /* 164 */ "Tail bones broken, snakelike or fishlike creatures 1/3 move, no tail attacks until healed, severe"
              " bleeding, stunned 1d3 rounds",
    /* 165 */ "Tail spine destroyed, snakelike or fishlike creatures no move, no tail attacks until healed, severe"
              " bleeding, stunned 1d4 rounds",
    /* 166 */ "Tail spine destroyed, snakelike or fishlike creatures no move, no tail attacks until healed, severe"
              " bleeding, stunned 1d4 rounds with tripple damage dice",
    /* 167 */ "Scales or hide pierced, 2/3 move, minor bleeding",
    /* 168 */ "Abdomen pierced, 2/3 move, -2 to attacks for 1d4 rounds, major bleeding",
    /* 169 */ "Hide pierced deeply, 1/2 move, -2 to attacks for 1d4 rounds, major bleeding, stunned 1 round",
    /* 170 */ "Vital organs pierced, 1/4 move, no attacks for 1d4 rounds, then -2 to attacks until healed, severe"
              " bleeding, stunned 1d3 rounds, save vs. death or retreat",
    /* 171 */ "Ribs broken, 1/2 move, -2 to attacks for 1d4 rounds, major bleeding, stunned 1d3 rounds",
    /* 172 */ "Lung pierced, 1/3 move, -4 to attacks until healed, no breath attacks until healed, severe bleeding,"
              " stunned 1d3 rounds",
    /* 173 */ "Chest run through, 1/4 move, -4 to attacks until healed, no breath attacks until healed, severe"
              " bleeding, stunned 1d4 rounds, save vs. death or retreat",
    /* 174 */ "Brow pierced, -2 to attacks for 1d4 rounds, major bleeding, stunned 1 round",
    /* 175 */ "Snout or beak pierced, -2 to attacks for 1d4 rounds, no bite attacks for 1d4 rounds, major bleeding,"
              " stunned 1d3 rounds",
    /* 176 */ "Jaw and eye socket broken, -4 to attacks until healed, no gaze attacks until healed, no bite or breath"
              " attacks until healed, severe bleeding, stunned 1d4 rounds",
    /* 177 */ "Victim knocked down",
    /* 178 */ "Leg bruised, 2/3 move, -2 to attacks for 1 round, knocked down",
    /* 179 */ "Knee struck, 2/3 move, -2 to attacks for 1d3 rounds, knocked down",
    /* 180 */ "Shin cracked, 1/2 move, -2 to attacks for 1d4 rounds, knocked down; if no armor, also minor bleeding",
    /* 181 */ "Kneecap shattered, 1/3 move, -2 to attacks for 1d4 rounds, minor internal bleeding, knocked down",
    /* 182 */ "Shinbone broken, 1/4 move, -2 to attacks until healed, minor internal bleeding, knocked down, stunned 1"
              " round",
    /* 183 */ "Thighbone broken, no move, -2 to attacks until healed, major internal bleeding, stunned 1d3 rounds",
    /* 184 */ "Hip shattered, no move, severe internal bleeding, unconscious 1d6 rounds",
    /* 185 */ "Leg crushed, no move, severe internal bleeding, reduced to 0 hit points and unconscious until healed",
    /* 186 */ "Leg crushed, no move, severe internal bleeding, reduced to 0 hit points and unconscious until healed"
              " with tripple damage dice",
    /* 187 */ "Victim stunned 1 round",
    /* 188 */ "Wind knocked out, -2 to attacks for 1d3 rounds, stunned 1 round",
    /* 189 */ "Stomach bruised, 2/3 move, -2 to attacks for 1d4 rounds, minor internal bleeding, stunned 1 round",
    /* 190 */ "Lower ribs cracked, 1/2 move, -2 to attacks for 1d4 rounds, minor internal bleeding, stunned 1d3 rounds",
    /* 191 */ "Hip bone cracked, 1/3 move, -2 to attacks until healed, major internal bleeding, stunned 1d3 rounds",
    /* 192 */ "Organs bruised, 1/4 move, -4 to attacks until healed, major internal bleeding, stunned 1d4 rounds",
    /* 193 */ "Pelvis shattered, no move, severe internal bleeding, unconscious 1d6 rounds",
    /* 194 */ "Abdomen crushed, severe internal bleeding, unconscious and dies in 1d4 rounds unless healed",
    /* 195 */ "Abdomen crushed, severe internal bleeding, unconscious and dies in 1d4 rounds unless healed with"
              " tripple damage dice",
    /* 196 */ "Knockdown, stunned 1d4 rounds",
    /* 197 */ "Chest bruised, 2/3 move, -2 to attacks for 1d4 rounds, knocked down, stunned 1d4 rounds",
    /* 198 */ "Rib cracked, 2/3 move, -2 to attacks for 1d6 rounds, knocked down, stunned 1d4 rounds; if no armor,"
              " also minor internal bleeding",
    /* 199 */ "Shoulder dislocated, 2/3 move, weapon or shield dropped, -2 to attacks until healed, minor internal"
              " bleeding, stunned 1d4 rounds",
    /* 200 */ "Ribs broken, 1/2 move, weapon or shield dropped, -2 to attacks until healed, minor internal bleeding,"
              " stunned 1d4 rounds",
    /* 201 */ "Collarbone shattered, arm useless, 1/2 move, weapon or shield dropped, -2 to attacks until healed,"
              " major internal bleeding, stunned 1d4 rounds",
    /* 202 */ "Breastbone shattered, 1/4 move, -4 to attacks until healed, major internal bleeding, stunned 1d6 rounds",
    /* 203 */ "Chest caved in, no move, severe internal bleeding, reduced to 0 hit points and unconscious until healed",
    /* 204 */ "Chest crushed, heart stopped, immediate death",
    /* 205 */ "Chest crushed, heart stopped, immediate death with tripple damage dice",
    /* 206 */ "Arm struck, weapon or shield dropped",
    /* 207 */ "Arm bruised, weapon or shield dropped, -2 to attacks for 1d3 rounds",
    /* 208 */ "Wrist cracked, weapon or shield dropped, -2 to attacks for 1d4 rounds; if no armor, also stunned 1"
              " round",
    /* 209 */ "Fingers broken, weapon or shield dropped, -2 to attacks until healed, stunned 1 round",
    /* 210 */ "Forearm broken, arm useless, weapon or shield dropped, -2 to attacks until healed, stunned 1d3 rounds",
    /* 211 */ "Elbow shattered, arm useless, weapon or shield dropped, -2 to attacks until healed, minor internal"
              " bleeding, stunned 1d3 rounds",
    /* 212 */ "Upper arm broken, arm useless, weapon or shield dropped, -4 to attacks until healed, major internal"
              " bleeding, stunned 1d3 rounds",
    /* 213 */ "Shoulder shattered, arm useless, weapon or shield dropped, major internal bleeding, unconscious 1d6"
              " rounds",
    /* 214 */ "Arm crushed to splinters, arm lost, severe internal bleeding, reduced to 0 hit points and unconscious"
              " until healed",
    /* 215 */ "Arm crushed to splinters, arm lost, severe internal bleeding, reduced to 0 hit points and unconscious"
              " until healed with tripple damage dice",
    /* 216 */ "Head struck, -2 to attacks for 1d3 rounds, stunned 1 round; if no helm, also minor bleeding",
    /* 217 */ "Nose broken, -2 to attacks for 1d4 rounds, minor bleeding, stunned 1 round",
    /* 218 */ "Jaw broken, cannot speak, -2 to attacks for 1d4 rounds, minor bleeding, stunned 1d4 rounds",
    /* 219 */ "Cheekbone and jaw shattered, eye damaged, cannot speak, -4 to attacks until healed, minor bleeding,"
              " stunned 1d4 rounds",
    /* 220 */ "Skull cracked, permanent loss of 1 Int, minor internal bleeding, unconscious 1d6 rounds",
    /* 221 */ "Skull fractured, permanent loss of 1d3 Int, major internal bleeding, unconscious 1d6 turns",
    /* 222 */ "Skull shattered, permanent loss of 1d4 Int, severe internal bleeding, reduced to 0 hit points and"
              " unconscious until healed",
    /* 223 */ "Skull crushed, immediate death",
    /* 224 */ "Skull crushed, immediate death with tripple damage dice",
    /* 225 */ "Leg or wing bruised, 2/3 move, -2 to attacks for 1 round, knocked down",
    /* 226 */ "Foot, claw or wing struck, 2/3 move, -2 to attacks for 1d3 rounds, knocked down",
    /* 227 */ "Leg or wing bone cracked, 1/2 move, fliers grounded, -2 to attacks for 1d4 rounds, knocked down",
    /* 228 */ "Knee or wing joint shattered, 1/3 move, fliers grounded, -2 to attacks for 1d4 rounds, knocked down",
    /* 229 */ "Leg or wing broken, 1/4 move, fliers grounded, -2 to attacks until healed, knocked down, stunned 1"
              " round",
    /* 230 */ "Leg or wing shattered in two places, no move, fliers grounded, -2 to attacks until healed, minor"
              " internal bleeding, stunned 1d3 rounds",
    /* 231 */ "Hip or wing root shattered, no move, fliers grounded, -4 to attacks until healed, major internal"
              " bleeding, stunned 1d4 rounds",
    /* 232 */ "Leg or wing crushed, no move, severe internal bleeding, reduced to 0 hit points and unconscious until"
              " healed",
    /* 233 */ "Leg or wing crushed, no move, severe internal bleeding, reduced to 0 hit points and unconscious until"
              " healed with tripple damage dice",
    /* 234 */ "Tail bruised, -2 to tail attacks for 1 round",
    /* 235 */ "Tail struck hard, snakelike or fishlike creatures 2/3 move, -2 to tail attacks for 1d4 rounds",
    /* 236 */ "Tail bones cracked, snakelike or fishlike creatures 1/2 move, no tail attacks for 1d4 rounds, stunned 1"
              " round",
    /* 237 */ "Tail broken, snakelike or fishlike creatures 1/3 move, no tail attacks until healed, minor internal"
              " bleeding, stunned 1 round",
    /* 238 */ "Tail crushed, snakelike or fishlike creatures no move, no tail attacks until healed, major internal"
              " bleeding, stunned 1d4 rounds",
    /* 239 */ "Tail crushed, snakelike or fishlike creatures no move, no tail attacks until healed, major internal"
              " bleeding, stunned 1d4 rounds with tripple damage dice",
    /* 240 */ "Flank bruised, 2/3 move, -2 to attacks for 1d4 rounds, stunned 1 round",
    /* 241 */ "Ribs cracked, 1/2 move, -2 to attacks for 1d4 rounds, minor internal bleeding, stunned 1 round",
    /* 242 */ "Belly struck hard, 1/3 move, -2 to attacks until healed, major internal bleeding, stunned 1 round",
    /* 243 */ "Organs ruptured, no move, severe internal bleeding, reduced to 0 hit points and unconscious until"
              " healed",
    /* 244 */ "Shoulder bruised, 2/3 move, -2 to attacks for 1d6 rounds, knocked down, stunned 1d4 rounds",
    /* 245 */ "Ribs cracked, 1/2 move, -2 to attacks for 1d6 rounds, minor internal bleeding, stunned 1d4 rounds",
    /* 246 */ "Shoulder shattered, 1/3 move, -4 to attacks until healed, major internal bleeding, stunned 1d4 rounds,"
              " save vs. death or retreat",
    /* 247 */ "Breastbone and ribs shattered, 1/4 move, -4 to attacks until healed, major internal bleeding, stunned"
              " 1d6 rounds, save vs. death or retreat",
    /* 248 */ "Ribcage crushed, no move, severe internal bleeding, reduced to 0 hit points and unconscious until"
              " healed",
    /* 249 */ "Snout or beak struck, -2 to bite attacks for 1d3 rounds, stunned 1 round",
    /* 250 */ "Nose or beak broken, -2 to bite attacks for 1d4 rounds, minor bleeding, stunned 1d3 rounds",
    /* 251 */ "Jaw broken, no bite attacks until healed, minor bleeding, stunned 1d4 rounds",
    /* 252 */ "Eye socket and jaw shattered, eye lost, -4 to attacks until healed, no bite attacks until healed, minor"
              " bleeding, stunned 1d4 rounds",
    /* 253 */ "Skull cracked, minor internal bleeding, unconscious 1d6 rounds, save vs. death or retreat on waking",
    /* 254 */ "Skull fractured, 1/2 move, major internal bleeding, unconscious 1d6 turns",
    /* 255 */ "Skull shattered, severe internal bleeding, reduced to 0 hit points and unconscious until healed",
    /* 256 */ "Skull Crushed, immediate death",
    /* 257 */ "Leg or wing battered, 2/3 move, -2 to attacks for 1d3 rounds, knocked down",
    /* 258 */ "Leg or wing bone chipped, 2/3 move, fliers grounded, -2 to attacks for 1d4 rounds, knocked down",
    /* 259 */ "Leg or wing bone split, 1/2 move, fliers grounded, -2 to attacks for 1d4 rounds, knocked down, stunned"
              " 1 round",
    /* 260 */ "Knee or wing joint broken, 1/3 move, fliers grounded, -2 to attacks until healed, knocked down, stunned"
              " 1 round",
    /* 261 */ "Leg or wing shattered, 1/4 move, fliers grounded, -2 to attacks until healed, knocked down, stunned 1d3"
              " rounds",
    /* 262 */ "Hip or wing root crushed, no move, fliers grounded, -4 to attacks until healed, major internal"
              " bleeding, stunned 1d4 rounds",
    /* 263 */ "Leg or wing crushed to a pulp, no move, severe internal bleeding, reduced to 0 hit points and"
              " unconscious until healed",
    /* 264 */ "Leg or wing crushed to a pulp, no move, severe internal bleeding, reduced to 0 hit points and"
              " unconscious until healed with tripple damage dice",
    /* 265 */ "Tail struck hard, snakelike or fishlike creatures 2/3 move, -2 to tail attacks for 1d4 rounds, stunned"
              " 1 round",
    /* 266 */ "Tail broken, snakelike or fishlike creatures 1/3 move, no tail attacks until healed, minor internal"
              " bleeding, stunned 1d3 rounds",
    /* 267 */ "Tail crushed, snakelike or fishlike creatures no move, no tail attacks until healed, major internal"
              " bleeding, stunned 1d6 rounds",
    /* 268 */ "Tail crushed, snakelike or fishlike creatures no move, no tail attacks until healed, major internal"
              " bleeding, stunned 1d6 rounds with tripple damage dice",
    /* 269 */ "Monster reels, -2 to attacks for 1 round",
    /* 270 */ "Hide or scales bruised, 2/3 move, -2 to attacks for 1 round",
    /* 271 */ "Belly struck, monster doubled over, 2/3 move, -2 to attacks for 1d4 rounds, stunned 1 round",
    /* 272 */ "Lower ribs broken, 1/2 move, -2 to attacks for 1d4 rounds, minor internal bleeding, stunned 1d3 rounds",
    /* 273 */ "Gut struck hard, 1/3 move, -2 to attacks until healed, no breath attacks for 1d4 rounds, major internal"
              " bleeding, stunned 1d3 rounds",
    /* 274 */ "Chest bruised, -2 to claw and bite attacks for 1d4 rounds, knocked down, stunned 1d4 rounds",
    /* 275 */ "Shoulder struck, 2/3 move, -2 to claw and bite attacks for 1d4 rounds, knocked down, stunned 1d4 rounds",
    /* 276 */ "Ribs broken, 1/2 move, -4 to attacks for 1d4 rounds, minor internal bleeding, stunned 1d4 rounds",
    /* 277 */ "Shoulder joint shattered, 1/3 move, -4 to attacks until healed, major internal bleeding, stunned 1d4"
              " rounds, save vs. death or retreat",
    /* 278 */ "Head struck, -2 to attacks for 1d3 rounds, stunned 1 round",
    /* 279 */ "Brow ridge cracked, -2 to attacks for 1d4 rounds, stunned 1d3 rounds",
    /* 280 */ "Jaw broken, -2 to attacks for 1d4 rounds, no bite or breath attacks for 1d6 rounds, minor bleeding,"
              " stunned 1d4 rounds",
    /* 281 */ "Eye socket shattered, eye lost, -4 to attacks until healed, no gaze attacks until healed, minor"
              " bleeding, stunned 1d4 rounds",
    /* 282 */ "Skull cracked, permanent loss of 1 Int, minor internal bleeding, unconscious 1d6 rounds, save vs. death"
              " or retreat on waking",
    /* 283 */ "Skull fractured, permanent loss of 1d3 Int, 1/4 move, major internal bleeding, unconscious 1d6 turns,"
              " save vs. death or retreat on waking",
};
// clang-format on
} // namespace

// Finds a text by its position in kEffectTexts alone; the numbers in the comments beside the texts
// are for the reader and are not checked. A text inserted or removed in the middle shifts all
// later ones, and the numbers in kEffectTables would have to shift with them, so a new text is
// best added at the end. Many texts serve several tables: number 12 stands in the abdomen rows of
// all three target kinds for both slashing and piercing, so a new wording has to suit each of
// them.
QString effectText(int entry)
{
    // Number 0 is an ordinary input here, since effectEntry returns it when a hit has no entry,
    // and it gives an empty string rather than an error. The upper limit is inclusive because the
    // numbers start at 1.
    if (entry < 1 || entry > kEffectTextCount)
        return {};
    // Subtracting 1 turns the number into an array index, so text 62 is read from index 61; the
    // check above keeps the result from going below zero before the cast to an unsigned type.
    // kEffectTextCount has to match the number of texts: with too many texts the array does not
    // compile, while with too few the remaining places hold null pointers, which fromUtf8 turns
    // into empty strings. The text keeps its capital first letter, whereas
    // EffectGrading::readEffect expects lower case.
    return QString::fromUtf8(kEffectTexts[static_cast<std::size_t>(entry - 1)]);
}
