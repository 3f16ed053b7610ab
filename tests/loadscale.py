"""The suite's load scale as ctest passes it on (GW_TEST_TIMEOUT_SCALE: each test's time limit is
its own limit times this; 1 when a test is run by hand). A wait that only ends a run that hangs
grows with it: on a loaded machine everything takes longer."""
import os


def _load_scale():
    try:
        return max(1, int(os.environ.get('GW_TEST_TIMEOUT_SCALE', '1') or 1))
    except ValueError:
        return 1


LOAD_SCALE = _load_scale()
