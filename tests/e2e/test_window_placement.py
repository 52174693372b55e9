"""The main window comes back where and how it was closed."""

import selk_e2e
from selk_e2e import SelkTest

PLACE = b"options.window = '100,120,500,400';\r\n"


class WindowPlacement(SelkTest):
    def test_closed_maximised_window_is_stored_and_comes_back_maximised(self):
        folder = self.folder("maximised", {"Data.dat": PLACE})
        run = self.start(folder)
        run.wait_window()
        placement = run.placement()
        self.assertEqual(placement["normal"], (100, 120, 600, 520))
        self.assertEqual(placement["zoomed"], 0)
        run.act("maximize")
        self.assertEqual(run.placement()["zoomed"], 1)
        self.assertEqual(run.close(), 0)
        self.assertEqual(self.read_config(folder / "Data.dat").get("options.window"),
                         "100,120,500,400,maximized")

        run = self.start(folder)
        run.wait_window()
        self.assertEqual(run.placement()["zoomed"], 1)
        run.act("restore")
        self.assertEqual(run.placement()["normal"], (100, 120, 600, 520))
        self.assertEqual(run.close(), 0)
        self.assertEqual(self.read_config(folder / "Data.dat").get("options.window"), "100,120,500,400")

    def test_minimize_option_starts_minimised(self):
        # A window that hides on minimising would be in the tray only.
        folder = self.folder("minimised", {"Data.dat": PLACE + b"options.hideonminimize = 'no';\r\n"})
        # Only the beginning of an option is compared, in any letter case.
        run = self.start(folder, "--MINIMIZEd")
        run.wait_window()
        self.assertEqual(run.placement()["iconic"], 1)
        self.assertEqual(run.close(), 0)
        self.assertEqual(self.read_config(folder / "Data.dat").get("options.window"),
                         "100,120,500,400,minimized")


if __name__ == "__main__":
    selk_e2e.main()
