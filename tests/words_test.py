#!/usr/bin/python3
"""The words of the art: shaped in their script, kept inside their box, English where a phrase has no
translation. Run by ctest with the checkout's tools/ on the path."""

import os
import sys
import unittest

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "tools"))

from art import build, text as T  # noqa: E402


class Words(unittest.TestCase):
    def tearDown(self):
        T.use("en")

    def test_a_phrase_too_long_for_its_box_is_named_with_its_language(self):
        T.use("de")
        T.words("Spa checklist", 0, 0, 40, 60, "title", box=(-30, -30, 30, 30))
        T.words("Yes", 0, 0, 40, 200, "label")
        found = build.overflows({"de": (None, None, T.fits())})
        self.assertEqual([(lang, phrase) for lang, phrase, _over in found], [("de", "Spa checklist")])

    def test_a_long_phrase_wraps_where_its_box_has_room_for_lines(self):
        T.use("de")
        words, lang, size, lines = T.layout("Tap Rate and give us five stars!", 28, 300, lines=2)
        self.assertEqual((lang, len(lines)), ("de", 2))
        self.assertGreaterEqual(size, 28 * T.WRAP_BELOW)
        T.use("ja")
        for width in range(120, 400, 20):
            lines = T._lines("「ひょうか」をタップして、ほしを5つちょうだい！…", "ja", "label", 30, width)
            self.assertGreater(len(lines), 1, "Japanese breaks between characters")
            for line in lines:
                self.assertNotIn(line[0], "、！…ょっ", "never before closing punctuation or a small kana")
                self.assertNotEqual(line[-1], "「", "never after an opening bracket")
        self.assertEqual(T._lines("けっこんしきを おわりにする？", "ja", "label", 40, 300),
                         ["けっこんしきを", "おわりにする？"], "a translator's spaces choose the breaks")

    def test_arabic_joins_and_runs_right_to_left(self):
        T.use("ar")
        joined = T._Run("مبروك", "ar", "label", 40)
        apart = [T._Run(ch, "ar", "label", 40).glyphs[0][0] for ch in "مبروك"]
        names = [g[0] for g in joined.glyphs]
        self.assertNotEqual(sorted(names), sorted(apart), "letters take their joined forms")
        xs = [g[1] for g in joined.glyphs]
        self.assertEqual(xs, sorted(xs))
        self.assertEqual([g[3] for g in joined.glyphs], list("كوربم"), "the last letter is seen first, at the left")

    def test_a_missing_translation_keeps_the_english_words(self):
        T.use("fr")
        del T._State.words["Yes"]
        self.assertEqual(T.layout("Yes", 40, 200)[:2], ("Yes", "en"))
        self.assertEqual(T.layout("No", 40, 200)[:2], ("Non", "fr"))


if __name__ == "__main__":
    unittest.main()
